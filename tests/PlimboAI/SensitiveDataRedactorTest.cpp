#include "SensitiveDataRedactor.h"
#include "AITestPrinters.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace plimbo;

namespace {

struct RedactionCase {
    QString input;
    QString expected;
};

// Every case also checks containsSensitiveData: it must be true exactly when something changed.
void expectRedactions(const std::vector<RedactionCase>& cases) {
    const SensitiveDataRedactor redactor;
    for (const RedactionCase& item : cases) {
        SCOPED_TRACE(item.input.toStdString());
        EXPECT_EQ(redactor.redacted(item.input), item.expected);
        EXPECT_EQ(redactor.containsSensitiveData(item.input), item.input != item.expected);
    }
}

const QString sixteen = QStringLiteral("abcDEF0123_-wxyz");

TEST(SensitiveDataRedactorTest, ProviderKeys) {
    expectRedactions({
        {"sk-or-v1-" + sixteen, "[REDACTED]"},
        {"key sk-or-v1-" + sixteen + "MORE_chars-9. done", "key [REDACTED]. done"},
        {"sk-or-v1-" + sixteen.left(15), "sk-or-v1-" + sixteen.left(15)},
        {"sk-or-v1-" + sixteen.left(15) + ".x", "sk-or-v1-" + sixteen.left(15) + ".x"},
        {"sk-or-v2-" + sixteen, "sk-or-v2-" + sixteen},
        {"SK-OR-V1-" + sixteen, "SK-OR-V1-" + sixteen},
        {"prefix-sk-or-v1-" + sixteen, "prefix-[REDACTED]"},
    });
}

TEST(SensitiveDataRedactorTest, PrivateKeysAreMaskedThroughTheirFooter) {
    const QString body = QStringLiteral("MIIEvQIBADANBgkqhkiG9w0BAQEFAASC\nBKcwggSjAgEAAoIBAQC7\n");
    expectRedactions({
        {"-----BEGIN PRIVATE KEY-----\n" + body + "-----END PRIVATE KEY-----\nafter",
         "[REDACTED]\nafter"},
        {"x -----BEGIN RSA PRIVATE KEY-----\n" + body + "-----END RSA PRIVATE KEY----- y",
         "x [REDACTED] y"},
        {"-----BEGIN EC PRIVATE KEY-----" + body + "-----END EC PRIVATE KEY-----", "[REDACTED]"},
        {"-----BEGIN OPENSSH PRIVATE KEY-----\n" + body + "-----END OPENSSH PRIVATE KEY-----",
         "[REDACTED]"},
        // Cut short: everything from the header on is secret.
        {"see:\n-----BEGIN PRIVATE KEY-----\n" + body, "see:\n[REDACTED]"},
        // A footer of another kind does not end the key.
        {"-----BEGIN RSA PRIVATE KEY-----\n" + body + "-----END PRIVATE KEY-----\ntail",
         "[REDACTED]"},
        {"a\n-----BEGIN PRIVATE KEY-----\n" + body + "-----END PRIVATE KEY-----\nmiddle\n" +
             "-----BEGIN EC PRIVATE KEY-----\n" + body + "-----END EC PRIVATE KEY-----\nb",
         "a\n[REDACTED]\nmiddle\n[REDACTED]\nb"},
        {"-----BEGIN PUBLIC KEY-----\nabc\n-----END PUBLIC KEY-----",
         "-----BEGIN PUBLIC KEY-----\nabc\n-----END PUBLIC KEY-----"},
        {"-----BEGIN DSS PRIVATE KEY-----", "-----BEGIN DSS PRIVATE KEY-----"},
        {"-----BEGIN ENCRYPTED PUBLIC KEY-----", "-----BEGIN ENCRYPTED PUBLIC KEY-----"},
        {"-----begin private key-----", "-----begin private key-----"},
        {"----BEGIN PRIVATE KEY-----", "----BEGIN PRIVATE KEY-----"},
        {"-----END PRIVATE KEY-----", "-----END PRIVATE KEY-----"},
    });
}

TEST(SensitiveDataRedactorTest, DsaAndEncryptedKeysAreMaskedWhole) {
    const QString body = QStringLiteral("MIIFHDBOBgkqhkiG9w0BBQ0wQTApBgkqhkiG9w0BBQww\n");
    expectRedactions({
        {"a -----BEGIN DSA PRIVATE KEY-----\n" + body + "-----END DSA PRIVATE KEY----- b",
         "a [REDACTED] b"},
        {"-----BEGIN ENCRYPTED PRIVATE KEY-----\n" + body +
             "-----END ENCRYPTED PRIVATE KEY-----\nafter",
         "[REDACTED]\nafter"},
        {"-----BEGIN DSA PRIVATE KEY-----", "[REDACTED]"},
        // Each kind ends only at its own footer.
        {"-----BEGIN ENCRYPTED PRIVATE KEY-----\n" + body + "-----END PRIVATE KEY-----\nrest",
         "[REDACTED]"},
    });
}

// A header inside a key that is already masked belongs to that key: the block ends at the
// outer key's footer, once, whatever the inner header's kind or footer.
TEST(SensitiveDataRedactorTest, HeadersInsideAMaskedKeyStayInsideIt) {
    const QString body = QStringLiteral("MIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n");
    expectRedactions({
        {"x -----BEGIN RSA PRIVATE KEY-----\n" + body + "-----BEGIN PRIVATE KEY-----\n" + body +
             "-----END RSA PRIVATE KEY----- y",
         "x [REDACTED] y"},
        {"-----BEGIN PRIVATE KEY-----\n-----BEGIN EC PRIVATE KEY-----\n" + body +
             "-----END EC PRIVATE KEY-----\n" + body + "-----END PRIVATE KEY-----\nz",
         "[REDACTED]\nz"},
        {"-----BEGIN PRIVATE KEY----------BEGIN PRIVATE KEY-----" + body +
             "-----END PRIVATE KEY-----|-----END PRIVATE KEY-----",
         "[REDACTED]|-----END PRIVATE KEY-----"},
        {"-----BEGIN DSA PRIVATE KEY-----\n-----BEGIN DSA PRIVATE KEY-----\n", "[REDACTED]"},
    });
}

TEST(SensitiveDataRedactorTest, CredentialAssignments) {
    expectRedactions({
        {"password=abcdefgh", "[REDACTED]"},
        {"password=abcdefg", "password=abcdefg"},
        {"PassWord : abcdefgh and more", "[REDACTED] and more"},
        {"TOKEN:\tabcdefghijklmnop", "[REDACTED]"},
        {"api_key=abcdefgh", "[REDACTED]"},
        {"API-KEY = abcdefgh", "[REDACTED]"},
        {"api key:abcdefgh", "[REDACTED]"},
        {"apikey=abcdefgh", "[REDACTED]"},
        {"api__key=abcdefgh", "api__key=abcdefgh"},
        {"token abcdefgh", "token abcdefgh"},
        {"token=abcd efgh", "token=abcd efgh"},
        {"password=\nabcdefgh", "[REDACTED]"},
        {"mytoken=abcdefgh!", "my[REDACTED]"},
        {"secret=abcdefgh", "secret=abcdefgh"},
    });
}

TEST(SensitiveDataRedactorTest, OneTimeCodes) {
    expectRedactions({
        {"Your code is 123456.", "Your code is [REDACTED]."},
        {"123456", "[REDACTED]"},
        {"(123456)-654321", "([REDACTED])-[REDACTED]"},
        {"1234567", "1234567"},
        {"12345", "12345"},
        {"a123456", "a123456"},
        {"123456a", "123456a"},
        {"_123456", "_123456"},
        {"12 3456", "12 3456"},
        // Word boundaries and digits follow Unicode, not ASCII.
        {QString::fromUtf16(u"\u00e9123456"), QString::fromUtf16(u"\u00e9123456")},
        {QString::fromUtf16(u"code \u0661\u0662\u0663\u0664\u0665\u0666"), "code [REDACTED]"},
        {QString::fromUtf16(u"\uff11\uff12\uff13\uff14\uff15\uff16!"), "[REDACTED]!"},
    });
}

TEST(SensitiveDataRedactorTest, LaterPatternsSeeEarlierMarkers) {
    expectRedactions({
        // The key becomes a ten-character marker, which the assignment rule then takes whole.
        {"token: sk-or-v1-" + sixteen, "[REDACTED]"},
        {"token: 123456", "token: [REDACTED]"},
        // A value runs through the markers of earlier secrets to the next space.
        {"token=ab-----BEGIN EC PRIVATE KEY-----\nx y\n-----END EC PRIVATE KEY-----tail 123456",
         "[REDACTED] [REDACTED]"},
        {"password=" +
             QStringLiteral("-----BEGIN PRIVATE KEY-----\nabc\n-----END PRIVATE KEY-----"),
         "[REDACTED]"},
        // A key that swallows the start of a header or label leaves no header or label.
        {"sk-or-v1-" + sixteen + "-----BEGIN PRIVATE KEY-----\nbody 123456",
         "[REDACTED] PRIVATE KEY-----\nbody [REDACTED]"},
        {"sk-or-v1-" + sixteen + "token=abcdefgh", "[REDACTED]=abcdefgh"},
        {"sk-or-v1-" + sixteen + "123456 654321", "[REDACTED] [REDACTED]"},
        {"Nothing secret here, just 12345 and words.",
         "Nothing secret here, just 12345 and words."},
        {"", ""},
    });
}

// One-time codes are found by a hand-written scanner; it must agree with the pattern it
// stands for on every mix of ASCII and Unicode digits, letters, marks and separators.
TEST(SensitiveDataRedactorTest, OneTimeCodesAgreeWithTheRegularExpression) {
    const QRegularExpression reference(QStringLiteral(R"(\b\d{6}\b)"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    const QStringList alphabet = {
        "1",
        "2",
        "9",
        "0",
        "1",
        "7",
        " ",
        ".",
        "-",
        "\n",
        "a",
        "Z",
        "_",
        "\u00e9",
        "\u0301", // combining accent: not a word character
        "\u0661", // Arabic-Indic one: a decimal digit
        "\uff13", // fullwidth three
        "\u2167", // Roman numeral eight: a number, not a digit
        "\u00b2", // superscript two: a number, not a digit
        "\u00a0",
        "\u3000",
        "\u200d",
        QString::fromUtf16(u"\U0001D7CE"), // mathematical bold zero, outside the BMP
        QString::fromUtf16(u"\U00010400"), // Deseret capital letter, outside the BMP
    };
    const SensitiveDataRedactor redactor;
    QRandomGenerator random(20240517);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const int length = random.bounded(24);
        for (int i = 0; i < length; ++i) {
            // Digits most of the time, so runs of six are common.
            text += random.bounded(3) == 0 ? alphabet[random.bounded(alphabet.size())]
                                           : alphabet[random.bounded(6)];
        }
        QString expected = text;
        expected.replace(reference, SensitiveDataRedactor::marker);
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(redactor.redacted(text), expected);
        ASSERT_EQ(redactor.containsSensitiveData(text), expected != text);
    }
}

TEST(SensitiveDataRedactorTest, LoneSurrogateDoesNotDisableRedaction) {
    const QString text =
        "password=abcdefgh " + QString(QChar(0xd800)) + " code 123456 " + QString(QChar(0xdc00));
    const SensitiveDataRedactor redactor;
    EXPECT_EQ(redactor.redacted(text),
              QString::fromUtf16(u"[REDACTED] \ufffd code [REDACTED] \ufffd"));
    EXPECT_TRUE(redactor.containsSensitiveData(QString(QChar(0xd800)) + " 123456"));

    // Only the lone halves are replaced: a whole pair beside them stays as it was.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    EXPECT_EQ(redactor.redacted(emoji + QChar(0xdc00) + " 123456 " + emoji),
              emoji + QString::fromUtf16(u"\ufffd [REDACTED] ") + emoji);
}

} // namespace
