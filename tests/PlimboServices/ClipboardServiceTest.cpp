#include "ClipboardService.h"

#include "InMemoryPasteboard.h"

#include <gtest/gtest.h>

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

using namespace plimbo;
using namespace std::chrono_literals;

namespace plimbo {

// A clipboard whose reads answer with whatever the test queued, however odd: more text than
// was asked for, a cancelled read, a read that ends without an answer.
class ScriptedPasteboard final : public Pasteboard {
public:
    qint64 changeCount() const override { return m_changeCount; }
    QFuture<PasteboardText> readText(qsizetype) override { return m_answers.takeFirst(); }
    void writeText(const QString&) override { ++m_changeCount; }
    void writeFileUrls(const QList<QUrl>&) override { ++m_changeCount; }

    // Another application copies; the next read gives `answer`.
    void copy(QFuture<PasteboardText> answer) {
        ++m_changeCount;
        m_answers.append(std::move(answer));
    }
    static QFuture<PasteboardText> text(const QString& text) {
        return QtFuture::makeReadyFuture(PasteboardText{PasteboardText::Status::text, text});
    }
    // Abandoned after part of the answer was there.
    static QFuture<PasteboardText> cancelled() {
        QPromise<PasteboardText> promise;
        promise.start();
        promise.addResult(PasteboardText{PasteboardText::Status::text, QStringLiteral("half")});
        promise.future().cancel();
        promise.finish();
        return promise.future();
    }
    static QFuture<PasteboardText> withoutAnswer() {
        QPromise<PasteboardText> promise;
        promise.start();
        promise.finish();
        return promise.future();
    }

private:
    qint64 m_changeCount = 0;
    QList<QFuture<PasteboardText>> m_answers;
};

class ClipboardServiceTest : public testing::Test {
protected:
    void SetUp() override {
        auto board = std::make_unique<InMemoryPasteboard>();
        pasteboard = board.get();
        pasteboard->copyText(QStringLiteral("there before the service"));
        service = std::make_unique<ClipboardService>(100, std::move(board), 10ms);
    }

    void remake(int maximumItems, std::chrono::milliseconds interval = 10ms) {
        auto board = std::make_unique<InMemoryPasteboard>();
        pasteboard = board.get();
        service = std::make_unique<ClipboardService>(maximumItems, std::move(board), interval);
    }

    // Runs one capture step, as the poll loop does.
    void capture() { service->capture(); }
    void copyAndCapture(const QString& text) {
        pasteboard->copyText(text);
        capture();
    }
    void pin(qsizetype index) { service->m_items[index].isPinned = true; }
    bool monitorIsArmed() const { return service->m_monitorTimer.isActive(); }

    QStringList texts() const {
        QStringList result;
        for (const ClipboardItem& item : service->items()) {
            result << item.text;
        }
        return result;
    }

    InMemoryPasteboard* pasteboard = nullptr;
    std::unique_ptr<ClipboardService> service;
};

} // namespace plimbo

TEST_F(ClipboardServiceTest, ManifestDescribesTheClipboardModule) {
    const ModuleManifest manifest = service->manifest();
    EXPECT_EQ(manifest.id, "clipboard");
    EXPECT_EQ(manifest.name, "Clipboard");
    EXPECT_EQ(manifest.summary,
              "Search recent text while keeping sensitive-looking values out of history.");
    EXPECT_EQ(manifest.symbol, "clipboard");
    EXPECT_EQ(manifest.capability, PlimboCapabilityStatus::available);
    EXPECT_TRUE(manifest.isPhaseOne);
    EXPECT_EQ(service->maximumItems(), 100);
}

TEST_F(ClipboardServiceTest, PollingCapturesOnlyWhatIsCopiedAfterStart) {
    QSignalSpy running(service.get(), &ClipboardService::isRunningChanged);
    capture();
    EXPECT_TRUE(service->items().isEmpty()) << "text from before construction was taken";

    pasteboard->copyText(QStringLiteral("copied while stopped"));
    service->start();
    service->start();
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(running.size(), 1);
    QTest::qWait(50);
    EXPECT_TRUE(service->items().isEmpty()) << "text from before start was taken";

    pasteboard->copyText(QStringLiteral("first after start"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->items().isEmpty(); }, 2000));
    EXPECT_EQ(texts(), QStringList{"first after start"});

    service->stop();
    EXPECT_FALSE(service->isRunning());
    pasteboard->copyText(QStringLiteral("after stop"));
    QTest::qWait(50);
    EXPECT_EQ(texts(), QStringList{"first after start"}) << "stop keeps the history, stops polling";
}

TEST_F(ClipboardServiceTest, PollRunsAtItsInterval) {
    remake(10, 400ms);
    service->start();
    QTest::qWait(50); // the first pass runs at once and finds nothing new
    pasteboard->copyText(QStringLiteral("a"));
    QTest::qWait(150);
    EXPECT_TRUE(service->items().isEmpty()) << "captured before the interval was up";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service->items().isEmpty(); }, 2000));

    remake(10, 5ms);
    service->start();
    for (const QString& text : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        pasteboard->copyText(text);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !service->items().isEmpty() && service->items().constFirst().text == text;
            },
            1000));
    }
    EXPECT_EQ(texts(), (QStringList{"c", "b", "a"}));
}

TEST_F(ClipboardServiceTest, OnlyTheNewestEntryIsComparedForDuplicates) {
    copyAndCapture(QStringLiteral("A"));
    copyAndCapture(QStringLiteral("A"));
    EXPECT_EQ(texts(), QStringList{"A"});
    copyAndCapture(QStringLiteral("B"));
    copyAndCapture(QStringLiteral("A"));
    EXPECT_EQ(texts(), (QStringList{"A", "B", "A"}));
    copyAndCapture(QStringLiteral("a"));
    EXPECT_EQ(texts().constFirst(), "a") << "comparison is case-sensitive";
}

TEST_F(ClipboardServiceTest, SecretLookingTextIsNotCaptured) {
    const QStringList secrets{
        "password=abcdefgh",
        "my PassWord :  12345678 please",
        "API_KEY=abcdefgh1",
        "api key: abcdefghij",
        "token=abc.def.gh",
        "sk-or-v1-0123456789abcdef",
        "-----BEGIN PRIVATE KEY-----\nMIIE",
        "-----BEGIN RSA PRIVATE KEY-----",
        "-----BEGIN EC PRIVATE KEY-----",
        "x -----BEGIN OPENSSH PRIVATE KEY----- y",
    };
    for (const QString& secret : secrets) {
        copyAndCapture(secret);
    }
    EXPECT_TRUE(service->items().isEmpty()) << texts().join(" | ").toStdString();

    const QStringList harmless{
        "password=abcdefg",         // seven characters
        "sk-or-v1-0123456789abcde", // fifteen key characters
        "-----BEGIN DSA PRIVATE KEY-----",
        "your code is 123456.", // one-time codes are the redactor's business only
        "password is long enough",
    };
    for (const QString& text : harmless) {
        copyAndCapture(text);
    }
    EXPECT_EQ(service->items().size(), harmless.size()) << texts().join(" | ").toStdString();
}

TEST_F(ClipboardServiceTest, PasswordManagerContentIsNeverCaptured) {
    pasteboard->copyConcealedText(QStringLiteral("plain looking words"));
    capture();
    capture();
    EXPECT_TRUE(service->items().isEmpty());
    EXPECT_EQ(pasteboard->textReads(), 0) << "concealed content was read";

    copyAndCapture(QStringLiteral("plain looking words"));
    EXPECT_EQ(texts(), QStringList{"plain looking words"});
}

TEST_F(ClipboardServiceTest, TextOverOneMebibyteIsNotCaptured) {
    const qsizetype limit = ClipboardService::maximumTextBytes;
    copyAndCapture(QString(limit + 1, QLatin1Char('x')));
    EXPECT_TRUE(service->items().isEmpty());

    // Counted in UTF-8 bytes: 600 000 two-byte letters are 1.2 MB.
    copyAndCapture(QString(600'000, QChar(0x00E9)));
    EXPECT_TRUE(service->items().isEmpty());

    copyAndCapture(QString(limit, QLatin1Char('x')));
    copyAndCapture(QString(500'000, QChar(0x00E9)));
    EXPECT_EQ(service->items().size(), 2);
}

TEST_F(ClipboardServiceTest, AnOwnerThatNeverAnswersHoldsUpNeitherThePollNorTheNextCopy) {
    service->start();
    pasteboard->holdReads(true);
    pasteboard->copyText(QStringLiteral("from a frozen application"));
    // The poll goes on while the read waits: it runs again and again (each pass reads the change
    // count), and the next copy is read at once.
    QTest::qWait(100);
    pasteboard->holdReads(false);
    pasteboard->copyText(QStringLiteral("the next copy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->items().isEmpty(); }, 2000));
    EXPECT_EQ(texts(), QStringList{"the next copy"});

    // The stale read's late answer is not taken.
    EXPECT_EQ(pasteboard->answerHeldReads(), 1);
    QTest::qWait(50);
    EXPECT_EQ(texts(), QStringList{"the next copy"});
    service->stop();
}

TEST_F(ClipboardServiceTest, AReadStillOnItsWayWhenTheModuleStopsIsDropped) {
    service->start();
    pasteboard->holdReads(true);
    pasteboard->copyText(QStringLiteral("copied just before the stop"));
    QTest::qWait(50);
    service->stop();
    EXPECT_EQ(pasteboard->answerHeldReads(), 1);
    QTest::qWait(50);
    EXPECT_TRUE(service->items().isEmpty());
}

TEST_F(ClipboardServiceTest, EmptyAndNonTextContentIsSkippedButBlankTextIsKept) {
    copyAndCapture(QString());
    pasteboard->copyWithoutText();
    capture();
    EXPECT_TRUE(service->items().isEmpty());
    copyAndCapture(QStringLiteral("   "));
    EXPECT_EQ(texts(), QStringList{"   "});
}

TEST_F(ClipboardServiceTest, UnchangedClipboardIsNotReadAgain) {
    copyAndCapture(QStringLiteral("once"));
    const int reads = pasteboard->textReads();
    capture();
    capture();
    EXPECT_EQ(pasteboard->textReads(), reads);
}

TEST_F(ClipboardServiceTest, OldestUnpinnedEntriesAreEvictedPastTheLimit) {
    remake(3);
    QSignalSpy changes(service.get(), &ClipboardService::itemsChanged);
    for (const char* text : {"1", "2", "3"}) {
        copyAndCapture(QString::fromLatin1(text));
    }
    copyAndCapture(QStringLiteral("4"));
    EXPECT_EQ(texts(), (QStringList{"4", "3", "2"}));
    EXPECT_EQ(changes.size(), 5) << "an insertion and a removal are two changes";

    pin(2); // "2"
    copyAndCapture(QStringLiteral("5"));
    EXPECT_EQ(texts(), (QStringList{"5", "4", "2"}));

    pin(0);
    pin(1);
    copyAndCapture(QStringLiteral("6"));
    EXPECT_EQ(texts(), (QStringList{"5", "4", "2"})) << "only unpinned items are evicted";
}

TEST_F(ClipboardServiceTest, PinnedItemsBeyondTheLimitStay) {
    remake(2);
    copyAndCapture(QStringLiteral("a"));
    copyAndCapture(QStringLiteral("b"));
    pin(0);
    pin(1);
    copyAndCapture(QStringLiteral("c"));
    // Only the new item is unpinned, so it is the one removed.
    EXPECT_EQ(texts(), (QStringList{"b", "a"}));
}

TEST_F(ClipboardServiceTest, CopyAgainPutsTheTextBackWithoutANewEntry) {
    copyAndCapture(QStringLiteral("older"));
    copyAndCapture(QStringLiteral("newer"));
    const ClipboardItem older = service->items().at(1);

    service->copyAgain(older.id);
    EXPECT_EQ(pasteboard->text(), QStringLiteral("older"));
    capture();
    EXPECT_EQ(texts(), (QStringList{"newer", "older"}));
    EXPECT_EQ(service->items().at(1), older);

    const int writes = pasteboard->writes();
    service->copyAgain(QUuid::createUuid());
    EXPECT_EQ(pasteboard->writes(), writes);
}

TEST_F(ClipboardServiceTest, SearchIsTrimmedCaseInsensitiveNewestFirstAndLimited) {
    for (int i = 1; i <= 10; ++i) {
        copyAndCapture(QStringLiteral("entry %1").arg(i));
    }
    copyAndCapture(QStringLiteral("xxABCxx"));

    const QList<ClipboardItem> newest = service->search(QStringLiteral("  \n"), 8);
    ASSERT_EQ(newest.size(), 8);
    EXPECT_EQ(newest.constFirst().text, "xxABCxx");
    EXPECT_EQ(newest.constLast().text, "entry 4");

    const QList<ClipboardItem> abc = service->search(QStringLiteral(" abc "), 14);
    ASSERT_EQ(abc.size(), 1);
    EXPECT_EQ(abc.constFirst().text, "xxABCxx");

    const QList<ClipboardItem> entries = service->search(QStringLiteral("ENTRY 1"), 14);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).text, "entry 10");
    EXPECT_EQ(entries.at(1).text, "entry 1");

    EXPECT_EQ(service->search(QStringLiteral("entry"), 3).size(), 3);
    EXPECT_TRUE(service->search(QString(), 0).isEmpty());
}

TEST_F(ClipboardServiceTest, ClearKeepsPinnedItemsInOrder) {
    for (const char* text : {"a", "b", "c", "d"}) {
        copyAndCapture(QString::fromLatin1(text));
    }
    pin(1); // c
    pin(3); // a
    service->clear();
    EXPECT_EQ(texts(), (QStringList{"c", "a"}));
}

TEST_F(ClipboardServiceTest, HealthAndResourcesFollowTheRunningState) {
    copyAndCapture(QStringLiteral("kept"));
    EXPECT_EQ(service->healthCheck().result(), ModuleHealth::stopped())
        << "stopped even with a history";
    EXPECT_EQ(service->resourceUsageSnapshot(),
              (ModuleResourceSnapshot{0, QStringLiteral("Dormant")}));

    service->start();
    EXPECT_EQ(service->healthCheck().result(), ModuleHealth::healthy("1 text items"));
    EXPECT_EQ(service->resourceUsageSnapshot(),
              (ModuleResourceSnapshot{1, QStringLiteral("Low-frequency pasteboard monitor")}));
    service->stop();
}

TEST_F(ClipboardServiceTest, ReadsThatGoWrongLeaveTheHistoryAsItWas) {
    auto board = std::make_unique<ScriptedPasteboard>();
    ScriptedPasteboard* scripted = board.get();
    service = std::make_unique<ClipboardService>(10, std::move(board), 10ms);
    QSignalSpy changes(service.get(), &ClipboardService::itemsChanged);

    // A reader that hands over more than it was allowed to is still refused, however the size
    // is counted.
    scripted->copy(ScriptedPasteboard::text(
        QString(ClipboardService::maximumTextBytes + 1, QLatin1Char('x'))));
    capture();
    scripted->copy(ScriptedPasteboard::text(
        QString(ClipboardService::maximumTextBytes / 2 + 1, QChar(0x00E9))));
    capture();
    scripted->copy(ScriptedPasteboard::cancelled());
    capture();
    scripted->copy(ScriptedPasteboard::withoutAnswer());
    capture();
    EXPECT_TRUE(service->items().isEmpty());
    EXPECT_EQ(changes.size(), 0);

    scripted->copy(ScriptedPasteboard::text(QStringLiteral("after the failures")));
    capture();
    EXPECT_EQ(texts(), QStringList{"after the failures"});
}

TEST_F(ClipboardServiceTest, AListenerThatStopsTheModuleLeavesNothingPolling) {
    service->start();
    QObject::connect(service.get(), &ClipboardService::itemsChanged, service.get(),
                     [this] { service->stop(); });
    pasteboard->copyText(QStringLiteral("the last one"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->items().isEmpty(); }, 2000));
    EXPECT_FALSE(service->isRunning());
    EXPECT_FALSE(monitorIsArmed()) << "the poll re-armed itself after the stop";
    pasteboard->copyText(QStringLiteral("after the stop"));
    QTest::qWait(50);
    EXPECT_EQ(texts(), QStringList{"the last one"});
}

TEST_F(ClipboardServiceTest, AQueryWithALoneSurrogateStillFindsItsText) {
    const QString lone(QChar(0xD83D));
    copyAndCapture(QStringLiteral("broken ") + lone + QStringLiteral(" Emoji"));
    copyAndCapture(QStringLiteral("plain text"));
    const QList<ClipboardItem> found = service->search(lone + QStringLiteral(" emoji"), 5);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.constFirst().text, QStringLiteral("broken ") + lone + QStringLiteral(" Emoji"));
    EXPECT_TRUE(service->search(lone + QStringLiteral(" plain"), 5).isEmpty());
}

TEST_F(ClipboardServiceTest, ClearingWhatCannotBeClearedNotifiesNobody) {
    QSignalSpy changes(service.get(), &ClipboardService::itemsChanged);
    service->clear();
    EXPECT_EQ(changes.size(), 0) << "an empty history announced a change";

    copyAndCapture(QStringLiteral("pinned"));
    pin(0);
    changes.clear();
    service->clear();
    EXPECT_EQ(texts(), QStringList{"pinned"});
    EXPECT_EQ(changes.size(), 0) << "a history of pinned items announced a change";
}

TEST(ClipboardItemTest, PreviewIsOneLineOfAtMostAHundredCharacters) {
    ClipboardItem item{QUuid::createUuid(), QStringLiteral("one\ntwo\n"), {}, false};
    EXPECT_EQ(item.preview(), "one two ");

    item.text = QString(150, QLatin1Char('z'));
    EXPECT_EQ(item.preview(), QString(100, QLatin1Char('z')));

    // 99 letters then flags made of two surrogate pairs: one character, kept whole.
    item.text = QString(99, QLatin1Char('a')) + QStringLiteral("\U0001F1E9\U0001F1EA") +
                QStringLiteral("tail");
    EXPECT_EQ(item.preview(),
              QString(99, QLatin1Char('a')) + QStringLiteral("\U0001F1E9\U0001F1EA"));
}
