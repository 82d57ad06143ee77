/*
 * Decodes an image file to one gray byte per pixel, stored row-major, and can re-lay those pixels
 * column by column.
 */
#include "grayimage.h"

#include <stb_image.h>

bool loadgray(const std::string& path, GrayImage& img, std::string& error)
{
    int w = 0, h = 0, channels = 0;
    // The last argument 1 makes stb_image return one gray channel, so the buffer holds exactly w *
    // h bytes whatever channels reports.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 1);
    if (!data) {
        error = path + ": " + stbi_failure_reason();
        return false;
    }
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + (size_t)w * h);
    stbi_image_free(data);
    return true;
}

std::vector<unsigned char> columnmajor(const GrayImage& img)
{
    std::vector<unsigned char> out((size_t)img.width * img.height);
    for (int r = 0; r < img.height; ++r)
        for (int c = 0; c < img.width; ++c)
            out[(size_t)c * img.height + r] = img.pixels[(size_t)r * img.width + c];
    return out;
}
