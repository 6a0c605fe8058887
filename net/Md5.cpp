/*
 * Computes MD5 in plain C++ over a byte array and renders the digest as hex. Md5HexBytes feeds
 * each full 64-byte block to transform, builds the padded last one or two blocks in a local
 * buffer, then prints the four state words. Md5Hex first turns text into the bytes the servers
 * hash. No state outlives a call.
 */
#include "net/Md5.h"

#include "platform/Big5.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qk::net {

namespace {

using Word = std::uint32_t;

// Reads four bytes as one word, lowest byte first, whatever the machine's own byte order.
Word loadLittleEndian(const unsigned char* p)
{
    return Word(p[0]) | (Word(p[1]) << 8) | (Word(p[2]) << 16) | (Word(p[3]) << 24);
}

// Takes each bit from y where x has a 1 and from z where x has a 0, using one operation fewer than
// the and/or form.
inline Word f(Word x, Word y, Word z)
{
    return z ^ (x & (y ^ z));
}
// The same bitwise choice with z as the selector: bits of x where z is 1, bits of y where z is 0.
inline Word g(Word x, Word y, Word z)
{
    return y ^ (z & (x ^ y));
}
inline Word h(Word x, Word y, Word z)
{
    return x ^ y ^ z;
}
inline Word i(Word x, Word y, Word z)
{
    // The only mix that uses a complement: y is xored with x or-ed with every bit that z lacks.
    return y ^ (x | ~z);
}

// One step: adds the mix of the other three words, the message word and the step constant to a,
// rotates left by s, then adds b. All arithmetic wraps modulo 2^32 because Word is unsigned.
template <Word (*Mix)(Word, Word, Word)> inline void step(Word& a, Word b, Word c, Word d, Word x, int s, Word t)
{
    a = b + std::rotl(a + Mix(b, c, d) + x + t, s);
}

// RFC 1321, section 3.4: one 64-byte block into the running state.
void transform(std::array<Word, 4>& state, const unsigned char* block)
{
    Word x[16];
    for (int k = 0; k < 16; ++k)
        x[k] = loadLittleEndian(block + 4 * k);
    // Working copies. The four rounds below rotate which variable each step updates (a, d, c, b)
    // and read the sixteen message words in a different order in each round.
    Word a = state[0], b = state[1], c = state[2], d = state[3];

    step<f>(a, b, c, d, x[0], 7, 0xd76aa478);
    step<f>(d, a, b, c, x[1], 12, 0xe8c7b756);
    step<f>(c, d, a, b, x[2], 17, 0x242070db);
    step<f>(b, c, d, a, x[3], 22, 0xc1bdceee);
    step<f>(a, b, c, d, x[4], 7, 0xf57c0faf);
    step<f>(d, a, b, c, x[5], 12, 0x4787c62a);
    step<f>(c, d, a, b, x[6], 17, 0xa8304613);
    step<f>(b, c, d, a, x[7], 22, 0xfd469501);
    step<f>(a, b, c, d, x[8], 7, 0x698098d8);
    step<f>(d, a, b, c, x[9], 12, 0x8b44f7af);
    step<f>(c, d, a, b, x[10], 17, 0xffff5bb1);
    step<f>(b, c, d, a, x[11], 22, 0x895cd7be);
    step<f>(a, b, c, d, x[12], 7, 0x6b901122);
    step<f>(d, a, b, c, x[13], 12, 0xfd987193);
    step<f>(c, d, a, b, x[14], 17, 0xa679438e);
    step<f>(b, c, d, a, x[15], 22, 0x49b40821);

    step<g>(a, b, c, d, x[1], 5, 0xf61e2562);
    step<g>(d, a, b, c, x[6], 9, 0xc040b340);
    step<g>(c, d, a, b, x[11], 14, 0x265e5a51);
    step<g>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    step<g>(a, b, c, d, x[5], 5, 0xd62f105d);
    step<g>(d, a, b, c, x[10], 9, 0x02441453);
    step<g>(c, d, a, b, x[15], 14, 0xd8a1e681);
    step<g>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    step<g>(a, b, c, d, x[9], 5, 0x21e1cde6);
    step<g>(d, a, b, c, x[14], 9, 0xc33707d6);
    step<g>(c, d, a, b, x[3], 14, 0xf4d50d87);
    step<g>(b, c, d, a, x[8], 20, 0x455a14ed);
    step<g>(a, b, c, d, x[13], 5, 0xa9e3e905);
    step<g>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    step<g>(c, d, a, b, x[7], 14, 0x676f02d9);
    step<g>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    step<h>(a, b, c, d, x[5], 4, 0xfffa3942);
    step<h>(d, a, b, c, x[8], 11, 0x8771f681);
    step<h>(c, d, a, b, x[11], 16, 0x6d9d6122);
    step<h>(b, c, d, a, x[14], 23, 0xfde5380c);
    step<h>(a, b, c, d, x[1], 4, 0xa4beea44);
    step<h>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    step<h>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    step<h>(b, c, d, a, x[10], 23, 0xbebfbc70);
    step<h>(a, b, c, d, x[13], 4, 0x289b7ec6);
    step<h>(d, a, b, c, x[0], 11, 0xeaa127fa);
    step<h>(c, d, a, b, x[3], 16, 0xd4ef3085);
    step<h>(b, c, d, a, x[6], 23, 0x04881d05);
    step<h>(a, b, c, d, x[9], 4, 0xd9d4d039);
    step<h>(d, a, b, c, x[12], 11, 0xe6db99e5);
    step<h>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    step<h>(b, c, d, a, x[2], 23, 0xc4ac5665);

    step<i>(a, b, c, d, x[0], 6, 0xf4292244);
    step<i>(d, a, b, c, x[7], 10, 0x432aff97);
    step<i>(c, d, a, b, x[14], 15, 0xab9423a7);
    step<i>(b, c, d, a, x[5], 21, 0xfc93a039);
    step<i>(a, b, c, d, x[12], 6, 0x655b59c3);
    step<i>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    step<i>(c, d, a, b, x[10], 15, 0xffeff47d);
    step<i>(b, c, d, a, x[1], 21, 0x85845dd1);
    step<i>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    step<i>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    step<i>(c, d, a, b, x[6], 15, 0xa3014314);
    step<i>(b, c, d, a, x[13], 21, 0x4e0811a1);
    step<i>(a, b, c, d, x[4], 6, 0xf7537e82);
    step<i>(d, a, b, c, x[11], 10, 0xbd3af235);
    step<i>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    step<i>(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding the block's result to the incoming state, rather than replacing it, is what chains
    // one block to the next.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

bool isAscii(const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString Md5HexBytes(const QByteArray& bytes)
{
    std::array<Word, 4> state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto length = static_cast<std::uint64_t>(bytes.size());

    std::uint64_t offset = 0;
    // The unsigned subtraction cannot underflow, because offset stays a multiple of 64 no larger
    // than length. The loop leaves 0 to 63 bytes.
    for (; length - offset >= 64; offset += 64)
        transform(state, data + offset);

    // Padding: 0x80, zeros up to 56 mod 64, then the bit length, little-endian; one or two blocks.
    unsigned char tail[128] = {};
    const auto rest = static_cast<std::size_t>(length - offset);
    if (rest > 0)
        std::memcpy(tail, data + offset, rest);
    tail[rest] = 0x80;
    // Eight length bytes must fit after the 0x80 marker. With rest 55 the marker takes byte 55 and
    // the length takes bytes 56 to 63, so one block is enough. With rest 56 the length moves to
    // bytes 120 to 127, so two blocks are needed. An empty input puts 0x80 at byte 0 and needs one
    // block.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    // The length is counted in bits and wraps modulo 2^64 for longer inputs, which is the value
    // the padding encodes.
    const std::uint64_t bitLength = length * 8;
    for (int k = 0; k < 8; ++k)
        tail[tailSize - 8 + k] = static_cast<unsigned char>(bitLength >> (8 * k));
    transform(state, tail);
    if (tailSize == 128)
        transform(state, tail + 64);

    static constexpr char hexDigits[] = "0123456789abcdef";
    QString hex(32, Qt::Uninitialized);
    QChar* out = hex.data();
    // Each word is printed lowest byte first, and each byte high nibble first, which gives the
    // usual digest order.
    for (Word word : state) {
        for (int k = 0; k < 4; ++k) {
            const auto byte = (word >> (8 * k)) & 0xFF;
            *out++ = QLatin1Char(hexDigits[byte >> 4]);
            *out++ = QLatin1Char(hexDigits[byte & 0xF]);
        }
    }
    return hex;
}

QString Md5Hex(const QString& text)
{
    // The servers hash the Windows ANSI bytes of the text; for the protocol's ASCII inputs that is
    // the ASCII itself, so the code-page converter is only needed for anything else.
    if (isAscii(text))
        return Md5HexBytes(text.toLatin1());
    // Any character at or above 0x80 sends the whole text through the Big5 converter, its ASCII
    // parts included.
    return Md5HexBytes(platform::big5Bytes(text));
}

} // namespace qk::net
