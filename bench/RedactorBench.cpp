// Redaction of 15 MiB of outgoing text (the attachment budget of one request).
// Targets: at least 200 MB/s warm, and at least 100 MB/s for the first call in a process.
#include "SensitiveDataRedactor.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace plimbo;

namespace {

constexpr qsizetype kTextBytes = 15 * 1024 * 1024;

// Prose, code, numbers, a little non-ASCII and, now and then, a secret of each kind.
QString mixedText() {
    static const QString blocks[] = {
        QStringLiteral(
            "The meeting moved to 14:30 on 2024-05-17; bring the Q3 numbers (about "
            "1,250,000 units) and the café receipts. Naïve estimates were off by 12%.\n"),
        QStringLiteral("    for (int i = 0; i < count; ++i) { total += values[i] * 3; }\n"
                       "    const auto token_count = tokenizer.count(text);\n"),
        QStringLiteral("Call +44 20 7946 0958 or write to ops@example.com before Friday. The "
                       "ticket #48213 covers the password reset flow for the API.\n"),
        QStringLiteral("東京 and Zürich offices report latency of 120 ms; p99 stays below 450 ms "
                       "after the cache warms up, which takes 30 to 45 seconds.\n"),
        QStringLiteral("Your verification code is 482913. Do not share it.\n"),
        QStringLiteral("export OPENROUTER_KEY=sk-or-v1-0123456789abcdef0123456789abcdef\n"),
        QStringLiteral("db.password = hunter2hunter2 # rotate monthly\n"),
        QStringLiteral(
            "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIB\n"
            "AQC7VJTUt9Us8cKjMzEfYyjiWA4R4/M2bS1GB4t7NXp98C3SC6dVMvDuictGeurT8jNbvJZH\n"
            "-----END PRIVATE KEY-----\n"),
        QStringLiteral("auth token = eyJhbGciOiJIUzI1NiJ9.payload.signature for the staging API\n"),
    };
    // About one line in twenty carries a secret: after every twelve prose blocks (about
    // fifteen lines) comes one of the five secrets in turn.
    QString text;
    text.reserve(kTextBytes);
    qsizetype bytes = 0;
    int secret = 0;
    for (int i = 0; bytes < kTextBytes; ++i) {
        const int block = i % 13 < 12 ? i % 4 : 4 + (secret++ % 5);
        text += blocks[block];
        bytes += blocks[block].toUtf8().size();
    }
    return text;
}

QString proseOnly() {
    static const QString paragraph = QStringLiteral(
        "Plain prose without anything that looks like a secret: the quick brown fox jumps over "
        "the lazy dog, again and again, while the apple pie cools on the kitchen table.\n");
    QString text;
    text.reserve(kTextBytes + paragraph.size());
    while (text.size() < kTextBytes) {
        text += paragraph;
    }
    return text;
}

void runRedaction(benchmark::State& state, const QString& text) {
    const SensitiveDataRedactor redactor;
    const qsizetype utf8Bytes = text.toUtf8().size();
    for (auto _ : state) {
        QString result = redactor.redacted(text);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * utf8Bytes);
}

void BM_RedactMixedText(benchmark::State& state) {
    static const QString text = mixedText();
    runRedaction(state, text);
}

void BM_RedactProseWithoutSecrets(benchmark::State& state) {
    static const QString text = proseOnly();
    runRedaction(state, text);
}

void BM_ContainsSensitiveDataProse(benchmark::State& state) {
    static const QString text = proseOnly();
    const SensitiveDataRedactor redactor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(redactor.containsSensitiveData(text));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

// The first redaction in a process: it compiles the patterns and faults in fresh pages for its
// output. Registered first so that it runs first.
void BM_RedactMixedTextFirstCall(benchmark::State& state) {
    static const QString text = mixedText();
    runRedaction(state, text);
}

BENCHMARK(BM_RedactMixedTextFirstCall)->Iterations(1)->Unit(benchmark::kMillisecond);
// Long enough for the allocator to settle.
BENCHMARK(BM_RedactMixedText)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedactProseWithoutSecrets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsSensitiveDataProse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
