/*
 * Compares the throughput of qk::net::Md5HexBytes with OpenSSL's MD5 made into hex text, at four
 * buffer sizes; both hash the same seeded random bytes and report bytes processed.
 */
#include "net/Md5.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

QByteArray buffer(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed yields identical bytes on every call, so both benchmarks at one size hash the
    // same input.
    QRandomGenerator generator(1321);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

void Md5HexBytes(benchmark::State& state)
{
    const QByteArray bytes = buffer(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(qk::net::Md5HexBytes(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The anchor gives the same result as ours: the digest as lower-case hex text.
void OpenSslMd5Hex(benchmark::State& state)
{
    const QByteArray bytes = buffer(state.range(0));
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // length receives the digest size, 16 bytes for MD5, so only that part of digest becomes
        // hex.
        EVP_Digest(bytes.constData(), static_cast<std::size_t>(bytes.size()), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex()));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Each argument becomes a name suffix such as "Md5HexBytes/1024", which the ratio printout looks
// up.
BENCHMARK(Md5HexBytes)->Arg(64)->Arg(1024)->Arg(64 * 1024)->Arg(1024 * 1024);
BENCHMARK(OpenSslMd5Hex)->Arg(64)->Arg(1024)->Arg(64 * 1024)->Arg(1024 * 1024);

} // namespace
