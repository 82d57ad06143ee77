/*
 * Turns fuzzer bytes into a gray image and threshold, and writes a layout back into such bytes.
 * decodeinput reads the 14-byte little-endian header through byteat and wordat, which give 0 past
 * the input's end, so any input decodes, even an empty one. It then caps the pixel count, fills
 * the background and places or tiles the pattern. encodeinput writes a FuzzLayout field by field
 * in the same order, so tests can build inputs.
 */
#include "fuzzinput.h"

namespace {

unsigned byteat(const std::uint8_t* data, std::size_t size, std::size_t i)
{
    return i < size ? data[i] : 0u;
}

unsigned wordat(const std::uint8_t* data, std::size_t size, std::size_t i)
{
    return byteat(data, size, i) | (byteat(data, size, i + 1) << 8);
}

void putword(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

const std::size_t headersize = 14;

}  // namespace

FuzzImage decodeinput(const std::uint8_t* data, std::size_t size)
{
    FuzzImage img;
    // Masking to 15 bits keeps each side at most 32767; bytes ff ff give 32767.
    int w = static_cast<int>(wordat(data, size, 0) & 0x7fff);
    int h = static_cast<int>(wordat(data, size, 2) & 0x7fff);
    // Only the shorter side is cut: 32767 x 32767 keeps width and gets h = 8388608 / 32767 = 256.
    if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > maxpixels) {
        if (w >= h)
            h = static_cast<int>(maxpixels / static_cast<std::size_t>(w));
        else
            w = static_cast<int>(maxpixels / static_cast<std::size_t>(h));
    }
    img.width = w;
    img.height = h;
    // Reading the word as int16 restores the sign: 0xfe80 reads -384, and -384 / 256 gives -1.5.
    img.dthresh = static_cast<float>(static_cast<std::int16_t>(wordat(data, size, 4))) / 256.0f;
    unsigned background = byteat(data, size, 6);
    unsigned layout = byteat(data, size, 7);
    bool tile = (layout & 1u) != 0;
    // The top four bits give a scale of 1 to 16, so the divisions below never divide by zero.
    int scale = static_cast<int>(layout >> 4) + 1;
    int pw = static_cast<int>(wordat(data, size, 8) & 0x7fff);
    int ox = static_cast<int>(wordat(data, size, 10) & 0x7fff);
    int oy = static_cast<int>(wordat(data, size, 12) & 0x7fff);
    const std::uint8_t* pattern = size > headersize ? data + headersize : nullptr;
    // Only full pattern rows count; with pattern width 0 or no bytes past the header, ph is 0.
    int ph = pw > 0 && pattern != nullptr ? static_cast<int>((size - headersize) / static_cast<std::size_t>(pw)) : 0;

    img.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                      static_cast<unsigned char>(background));
    if (ph == 0)
        return img;
    auto at = [&](int px, int py) { return pattern[static_cast<std::size_t>(py) * pw + px]; };
    if (tile) {
        // Each image pixel maps back by dividing by scale, adding the offset and wrapping; with pw
        // 2 and ox 1, x = 0 takes pattern column 1.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.pixels[static_cast<std::size_t>(y) * w + x] =
                    at((x / scale + ox) % pw, (y / scale + oy) % ph);
    } else {
        // Only the part that falls inside the image is visited.
        for (int y = oy; y < h && y < oy + ph * scale; ++y)
            for (int x = ox; x < w && x < ox + pw * scale; ++x)
                img.pixels[static_cast<std::size_t>(y) * w + x] = at((x - ox) / scale, (y - oy) / scale);
    }
    return img;
}

std::vector<std::uint8_t> encodeinput(const FuzzLayout& layout)
{
    std::vector<std::uint8_t> out;
    putword(out, static_cast<unsigned>(layout.width));
    putword(out, static_cast<unsigned>(layout.height));
    // The cast through int16 and uint16 stores a negative threshold in two's complement, -384 as
    // 0xfe80.
    putword(out, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(layout.dthresh256))));
    out.push_back(static_cast<std::uint8_t>(layout.background));
    out.push_back(static_cast<std::uint8_t>((layout.tile ? 1u : 0u) | static_cast<unsigned>(layout.scale - 1) << 4));
    putword(out, static_cast<unsigned>(layout.pattern.width));
    putword(out, static_cast<unsigned>(layout.x));
    putword(out, static_cast<unsigned>(layout.y));
    // The pattern height is not written; decodeinput derives it from the byte count.
    out.insert(out.end(), layout.pattern.pixels.begin(), layout.pattern.pixels.end());
    return out;
}
