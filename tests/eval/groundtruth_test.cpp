#include <gtest/gtest.h>

#include "groundtruth.h"

namespace {

const char* const header = "file,lex,ley,rex,rey,nx,ny,mx,my\n";

TEST(Annotations, RowsAreGroupedByFileInOrderOfFirstAppearance)
{
    std::string text = std::string(header) +
                       "caltech/00001.jpg,1,2,3,4,5,6,7,8\n"
                       "caltech/00000.jpg,10.5,20,30,40,50,60,70,80.25\r\n"
                       "caltech/00001.jpg,-1,2,3,4,5,6,7,9\n";
    std::vector<AnnotatedImage> images;
    std::string error;
    ASSERT_TRUE(parseannotations(text, images, error)) << error;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].file, "caltech/00001.jpg");
    ASSERT_EQ(images[0].faces.size(), 2u);
    EXPECT_EQ(images[0].faces[1].lex, -1);
    EXPECT_EQ(images[0].faces[1].my, 9);
    EXPECT_EQ(images[1].file, "caltech/00000.jpg");
    ASSERT_EQ(images[1].faces.size(), 1u);
    EXPECT_EQ(images[1].faces[0].lex, 10.5);
    EXPECT_EQ(images[1].faces[0].my, 80.25);
}

TEST(Annotations, MalformedInputNamesItsLine)
{
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "line 1: "},
        {"file,lex,ley,rex,rey,mx,my\n", "line 1: "},
        {std::string(header) + "a.jpg,1,2,3,4,5,6,7\n", "line 2: "},
        {std::string(header) + "a.jpg,1,2,3,4,5,6,7,8\nb.jpg,1,2,x,4,5,6,7,8\n", "line 3: "},
        {std::string(header) + "a.jpg,1,2,3,4,5,6,7,8,9\n", "line 2: "},
        {std::string(header) + ",1,2,3,4,5,6,7,8\n", "line 2: "},
        {std::string(header) + "a.jpg,1,2,3,4,5,6,7,\n", "line 2: "},
    };
    for (const Case& c : cases) {
        std::vector<AnnotatedImage> images;
        std::string error;
        EXPECT_FALSE(parseannotations(c.text, images, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

}  // namespace
