/*
 * Tests moveWithoutReplacing, which renames a file onto a target only when no file has that name
 * and reports Moved, TargetExists or Failed. The first test walks through the outcomes in turn on
 * a single pair of files. The second races two threads onto one name a thousand times, checking
 * that exactly one move wins and that the loser's file is left whole.
 */
#include "store/MoveWithoutReplacing.h"
#include "tests/support/Bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <latch>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using korv::test::fileBytes;
using korv::test::writeFile;

class TestMoveWithoutReplacing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movesOnlyOntoAFreeName();
    void twoMovesOntoOneNameNeverBothSucceed();
};

void TestMoveWithoutReplacing::movesOnlyOntoAFreeName()
{
    QTemporaryDir folder;
    const QString from = folder.filePath(u"a.part"_s);
    const QString to = folder.filePath(u"2026001张三.mdb"_s);
    QVERIFY(writeFile(from, "new"));
    QVERIFY(writeFile(to, "earlier"));
    // With the target taken, the move must be refused and both files must keep their bytes.
    QCOMPARE(moveWithoutReplacing(from, to), MoveOutcome::TargetExists);
    QCOMPARE(fileBytes(to), QByteArray("earlier"));
    QCOMPARE(fileBytes(from), QByteArray("new"));

    // Once the target is removed, the same move succeeds and the source name is gone.
    QVERIFY(QFile::remove(to));
    QCOMPARE(moveWithoutReplacing(from, to), MoveOutcome::Moved);
    QCOMPARE(fileBytes(to), QByteArray("new"));
    QVERIFY(!QFile::exists(from));

    // A source that no longer exists, or a target folder that does not exist, gives Failed rather
    // than TargetExists.
    QCOMPARE(moveWithoutReplacing(from, folder.filePath(u"b.mdb"_s)), MoveOutcome::Failed);
    QCOMPARE(moveWithoutReplacing(to, folder.filePath(u"no/such/folder.mdb"_s)),
             MoveOutcome::Failed);
}

void TestMoveWithoutReplacing::twoMovesOntoOneNameNeverBothSucceed()
{
    // Two desks handing in the same candidate's result at one moment: a check and a
    // rename apart lose one of them now and then, so many rounds are run.
    QTemporaryDir folder;
    const QString target = folder.filePath(u"2026001张三.mdb"_s);
    for (int round = 0; round < 1000; ++round) {
        const QString first = folder.filePath(u"first.part"_s);
        const QString second = folder.filePath(u"second.part"_s);
        QVERIFY(writeFile(first, "first"));
        QVERIFY(writeFile(second, "second"));
        MoveOutcome outcomes[2];
        // The latch releases both threads together once each has arrived, so the two moves start
        // as close to the same moment as possible.
        std::latch start(2);
        std::thread other([&] {
            start.arrive_and_wait();
            outcomes[1] = moveWithoutReplacing(second, target);
        });
        start.arrive_and_wait();
        outcomes[0] = moveWithoutReplacing(first, target);
        other.join();

        // Adding the bools counts each Moved outcome as 1, so exactly one of the two threads must
        // have won.
        const int moved = (outcomes[0] == MoveOutcome::Moved) + (outcomes[1] == MoveOutcome::Moved);
        QVERIFY2(moved == 1, qPrintable(u"round %1: %2 moves succeeded"_s.arg(round).arg(moved)));
        const bool firstWon = outcomes[0] == MoveOutcome::Moved;
        // The target holds the winner's bytes, and the loser's source file is still there with its
        // own bytes.
        QCOMPARE(fileBytes(target), firstWon ? QByteArray("first") : QByteArray("second"));
        QCOMPARE(fileBytes(firstWon ? second : first),
                 firstWon ? QByteArray("second") : QByteArray("first"));
        // Removing the target must succeed. The part files are removed unchecked, because only the
        // loser's file still exists.
        QVERIFY(QFile::remove(target));
        QFile::remove(first);
        QFile::remove(second);
    }
}

QTEST_GUILESS_MAIN(TestMoveWithoutReplacing)
#include "tst_movewithoutreplacing.moc"
