/*
 * Encodes a QImage as a single-frame GIF89a. encodeGif flattens the image to ARGB32 and splits the
 * pixels into two groups: transparent ones, whose alpha is below the threshold, and opaque ones,
 * which are blended onto the matte. It builds a palette from the opaque colours with
 * medianCutPalette and turns every pixel into a palette index through PaletteMapper. It then
 * writes the header, the global colour table, a graphic control extension when a transparent index
 * is needed, and the image descriptor. Last come the LZW data from compress, whose variable-width
 * codes CodeWriter packs into sub-blocks.
 */
#include "assets/generator/GifWriter.h"

#include "assets/generator/MedianCut.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qk::assets {

namespace {

// GIF LZW codes are at most 12 bits wide, 0 to 4095, so the table is reset with a clear code once
// code 4095 has been handed out.
constexpr int maxCodes = 4096;
constexpr int maxCodeSize = 12;

// Writes the low 16 bits as a little-endian word, low byte first: 300 becomes 0x2c then 0x01.
void appendWord(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Packs variable-width codes least significant bit first and cuts them into the
// length-prefixed sub-blocks of at most 255 bytes that GIF image data is made of.
class CodeWriter final {
public:
    explicit CodeWriter(QByteArray& out)
        : out_(out)
    {
    }
    CodeWriter(const CodeWriter&) = delete;
    CodeWriter& operator=(const CodeWriter&) = delete;

    // Places the code's bits above the bits already pending and emits every complete byte.
    // Example: write(5, 3) then write(2, 3) leaves 21 (0b010101) pending in 6 bits, and a further
    // 3-bit code completes the first byte. The code must fit in size bits, or its high bits would
    // mix into later codes.
    void write(int code, int size)
    {
        bits_ |= std::uint32_t(code) << bitCount_;
        bitCount_ += size;
        while (bitCount_ >= 8) {
            pushByte(char(bits_ & 0xff));
            bits_ >>= 8;
            bitCount_ -= 8;
        }
    }

    // Pads the last partial byte with zero bits, writes the remaining sub-block, then the
    // zero-length block that ends the image data; it is called once, after the last write.
    void finish()
    {
        if (bitCount_ > 0)
            pushByte(char(bits_ & 0xff));
        bits_ = 0;
        bitCount_ = 0;
        flushBlock();
        out_.append('\0'); // block terminator
    }

private:
    // A sub-block's length prefix is one byte, so a block is flushed as soon as it reaches 255
    // bytes.
    void pushByte(char byte)
    {
        block_.append(byte);
        if (block_.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        // An empty block must not be written, since a zero length byte would read as the
        // terminator that finish appends.
        if (block_.isEmpty())
            return;
        out_.append(char(block_.size()));
        out_.append(block_);
        block_.clear();
    }

    QByteArray& out_;
    QByteArray block_;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
};

// Writes the minimum code size byte, then the codes, starting with a clear code. Every index must
// be below 1 << minCodeSize. The current prefix grows while prefix plus the next index is already
// in the table. Otherwise the prefix is emitted, the new string gets the next free code and the
// index becomes the new prefix.
void compress(const std::vector<std::uint8_t>& indices, int minCodeSize, QByteArray& out)
{
    out.append(char(minCodeSize));
    CodeWriter writer(out);
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;

    // Key: prefix code and next index; the table never holds more than 4096 entries.
    QHash<std::uint32_t, int> table;
    int codeSize = minCodeSize + 1;
    int nextCode = endCode + 1;
    const auto reset = [&] {
        table.clear();
        codeSize = minCodeSize + 1;
        nextCode = endCode + 1;
    };

    writer.write(clearCode, codeSize);
    // An empty index list still gives a valid stream: a clear code directly followed by the end
    // code.
    if (indices.empty()) {
        writer.write(endCode, codeSize);
        writer.finish();
        return;
    }
    int prefix = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const int index = indices[i];
        // Prefix codes stay below 4096 and indices below 256, so prefix << 8 | index is unique for
        // each pair.
        const std::uint32_t key = (std::uint32_t(prefix) << 8) | std::uint32_t(index);
        const auto found = table.constFind(key);
        if (found != table.cend()) {
            prefix = found.value();
            continue;
        }
        writer.write(prefix, codeSize);
        table.insert(key, nextCode++);
        // The reader adds its entry one code later than we do, so it widens its codes when it
        // has seen one more code than the width holds; widening here one entry later keeps step.
        if (nextCode > (1 << codeSize) && codeSize < maxCodeSize)
            ++codeSize;
        // Once code 4095 has been assigned, the width has already grown to 12 bits. The clear code
        // goes out at that width, and then both sides restart at minCodeSize + 1 bits.
        if (nextCode == maxCodes) {
            writer.write(clearCode, codeSize);
            reset();
        }
        prefix = index;
    }
    // The prefix still pending when the input ends is always emitted, then the end code, both at
    // the width in force.
    writer.write(prefix, codeSize);
    writer.write(endCode, codeSize);
    writer.finish();
}

// Removes alpha by mixing each channel over the matte with rounding. For example, alpha 128 black
// over a white matte gives (0 + 255 * 127 + 127) / 255 = 127.
QRgb blendOnto(QRgb pixel, QRgb matte)
{
    const int a = qAlpha(pixel);
    const auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(pixel), qRed(matte)), mix(qGreen(pixel), qGreen(matte)), mix(qBlue(pixel), qBlue(matte)));
}

} // namespace

QByteArray encodeGif(const QImage& image, const GifOptions& options)
{
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    const QRgb matte = options.matte.rgb();

    // One colour per pixel, row by row. Transparent pixels hold 0 here, which never reaches the
    // palette because they are left out of the samples.
    std::vector<QRgb> opaque(std::size_t(width) * std::size_t(height));
    std::vector<bool> transparent(opaque.size(), false);
    bool anyTransparent = false;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (qAlpha(line[x]) < options.alphaThreshold) {
                transparent[at] = true;
                anyTransparent = true;
                opaque[at] = 0;
            } else {
                opaque[at] = blendOnto(line[x], matte);
            }
        }
    }

    std::vector<QRgb> samples;
    samples.reserve(opaque.size());
    for (std::size_t i = 0; i < opaque.size(); ++i)
        if (!transparent[i])
            samples.push_back(opaque[i]);
    // With transparency, one of the 256 slots is kept back for the transparent index, which sits
    // right after the last palette colour.
    const int colourBudget = anyTransparent ? 255 : 256;
    const std::vector<QRgb> palette = medianCutPalette(samples, colourBudget);
    const PaletteMapper mapper(palette);

    const int transparentIndex = int(palette.size());
    // The colour table must be a power of two with at least 2 entries. For example, 5 colours plus
    // transparency need 6 entries, so tableBits is 3 and the table has 8, the spare ones filled
    // with the matte colour.
    const int used = std::max(2, transparentIndex + (anyTransparent ? 1 : 0));
    int tableBits = 1;
    while ((1 << tableBits) < used)
        ++tableBits;

    std::vector<std::uint8_t> indices(opaque.size());
    for (std::size_t i = 0; i < opaque.size(); ++i)
        indices[i] = std::uint8_t(transparent[i] ? transparentIndex : mapper.indexOf(opaque[i]));

    QByteArray out("GIF89a");
    appendWord(out, width);
    appendWord(out, height);
    // Bit 7 marks a global table; bits 4 to 6 (colour resolution) and bits 0 to 2 (table size)
    // both hold tableBits - 1, so tableBits 3 gives 0xA2.
    out.append(char(0x80 | ((tableBits - 1) << 4) | (tableBits - 1))); // global table, its size
    out.append('\0');                                                  // background colour index
    out.append('\0');                                                  // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < int(palette.size()) ? palette[std::size_t(i)] : options.matte.rgb();
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    if (anyTransparent) {
        out.append("\x21\xf9\x04", 3); // graphic control extension
        out.append(char(0x01));        // no disposal, transparent index present
        appendWord(out, 0);            // no delay
        out.append(char(transparentIndex));
        out.append('\0');
    }
    out.append(char(0x2c)); // image descriptor
    appendWord(out, 0);
    appendWord(out, 0);
    appendWord(out, width);
    appendWord(out, height);
    out.append('\0'); // no local table, not interlaced
    // GIF needs an LZW minimum code size of at least 2, even for a two-colour table.
    compress(indices, std::max(2, tableBits), out);
    out.append(char(0x3b)); // trailer
    return out;
}

} // namespace qk::assets
