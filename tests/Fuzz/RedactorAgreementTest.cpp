#include "RedactorFuzzTarget.h"
#include "SensitiveDataRedactor.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

using namespace plimbo;

namespace {

// The redactor finds every pattern in the original text and rebuilds it once; the plain rule
// rewrites the text after each pattern. Texts stitched from pieces of secrets, markers and
// separators make the patterns meet, overlap and swallow each other's beginnings.
TEST(RedactorAgreement, MatchesThePlainRuleWherePatternsMeet) {
    const QStringList pieces = {
        QStringLiteral("sk-or-v1-"),
        QStringLiteral("abcdefgh"),
        QStringLiteral("IJKL0123_-"),
        QStringLiteral("-----BEGIN "),
        QStringLiteral("-----END "),
        QStringLiteral("PRIVATE KEY-----"),
        QStringLiteral("RSA "),
        QStringLiteral("DSA "),
        QStringLiteral("ENCRYPTED "),
        QStringLiteral("-----BEGIN PRIVATE KEY-----"),
        QStringLiteral("-----END PRIVATE KEY-----"),
        QStringLiteral("password"),
        QStringLiteral("Token"),
        QStringLiteral("api-key"),
        QStringLiteral("="),
        QStringLiteral(": "),
        QStringLiteral(" "),
        QStringLiteral("\n"),
        QStringLiteral("123456"),
        QStringLiteral("7"),
        QStringLiteral("x"),
        QStringLiteral("[REDACTED]"),
        QString::fromUtf16(u"\u0661\u0662\u0663\u0664\u0665\u0666"),
        QString::fromUtf16(u"\u00a0"),
        QString(QChar(0xd800)),
    };
    const SensitiveDataRedactor redactor;
    QRandomGenerator random(5150);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int count = random.bounded(1, 14);
        for (int i = 0; i < count; ++i) {
            text += pieces[random.bounded(pieces.size())];
        }
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(redactor.redacted(text), referenceRedaction(text));
        // The fuzz target's other properties, on the same text (it aborts on a failure).
        const QByteArray bytes =
            QByteArray(1, '\x01') +
            QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        fuzzRedactor(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
}

} // namespace
