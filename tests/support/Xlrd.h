#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTest>

namespace korv::test {

// What python3-xlrd, a reader independent of ours, makes of an .xls file (see
// dump_xls.py). Debian's own python3, since another one on PATH lacks xlrd. Fails
// the test when that reader is missing or refuses the file.
inline void readWithXlrd(const QString& path, QJsonObject& book)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QVERIFY2(QFile::exists(python), "Debian's python3 is missing: run scripts/bootstrap");
    QProcess process;
    process.start(python, {QStringLiteral(KORV_TESTS_DIR "/support/dump_xls.py"), path});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QJsonParseError error;
    book = QJsonDocument::fromJson(process.readAllStandardOutput(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
}

} // namespace korv::test
