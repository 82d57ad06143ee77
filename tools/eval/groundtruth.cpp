/*
 * Reads labelled faces from a CSV with a fixed header and one face per row of a file name and
 * eight landmark coordinates. Rows naming the same file are collected into one AnnotatedImage, the
 * images keeping the order in which their files first appear; the first bad line stops parsing
 * with its line number in the error.
 */
#include "groundtruth.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

const char* const header = "file,lex,ley,rex,rey,nx,ny,mx,my";

// Splits one line at commas; a trailing carriage return is dropped.
std::vector<std::string> splitfields(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type comma = line.find(',', start);
        // With no comma found, npos - start takes the rest of the line, so "a,,b" gives three
        // fields and an empty line one empty field.
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

bool parsenumber(const std::string& s, double& v)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    // The whole field must be consumed and no range error raised, so "1.5x" is rejected.
    return errno == 0 && end == s.c_str() + s.size();
}

}  // namespace

bool parseannotations(const std::string& text, std::vector<AnnotatedImage>& images,
                      std::string& error)
{
    // On failure images keeps the faces parsed before the bad line.
    images.clear();
    std::istringstream in(text);
    std::string line;
    // Compared field by field after the carriage return is dropped, so a header ending in CRLF
    // still matches.
    if (!std::getline(in, line) || splitfields(line) != splitfields(header)) {
        error = std::string("line 1: expected the header ") + header;
        return false;
    }
    std::map<std::string, int> indexoffile;
    int lineno = 1;
    while (std::getline(in, line)) {
        ++lineno;
        // Blank lines are skipped but still counted, so error line numbers match the file.
        if (line.empty() || line == "\r")
            continue;
        std::vector<std::string> f = splitfields(line);
        double v[8];
        // Exactly 9 fields: a non-empty file name and 8 numbers.
        bool ok = f.size() == 9 && !f[0].empty();
        for (int i = 0; ok && i < 8; ++i)
            ok = parsenumber(f[i + 1], v[i]);
        if (!ok) {
            error = "line " + std::to_string(lineno) + ": expected a file and 8 numbers";
            return false;
        }
        // Rows of one file need not be adjacent; later rows add faces to the image created by its
        // first row.
        auto it = indexoffile.find(f[0]);
        if (it == indexoffile.end()) {
            it = indexoffile.emplace(f[0], (int)images.size()).first;
            images.push_back({f[0], {}});
        }
        images[it->second].faces.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    }
    return true;
}

bool readannotations(const std::string& csvpath, std::vector<AnnotatedImage>& images,
                     std::string& error)
{
    std::ifstream in(csvpath, std::ios::binary);
    if (!in) {
        error = "cannot open " + csvpath;
        return false;
    }
    std::ostringstream text;
    // The whole file is read at once and parsed from memory.
    text << in.rdbuf();
    if (!parseannotations(text.str(), images, error)) {
        // The path is put before the line number, so the message names the file.
        error = csvpath + ": " + error;
        return false;
    }
    return true;
}
