/*
 * Builds the teacher's spreadsheet from the collected results. summarySheet lays out one row per
 * record under nine headers. summaryWorkbook bundles the records and candidates with the question
 * analysis and the banded totals. exportSummary turns that bundle into its named sheets, packs
 * them into one compound file and writes it through QSaveFile. Each way it can fail maps to its
 * own ExportOutcome, and no failure touches the file already at the path.
 */
#include "SummaryExport.h"

#include "sheet/Biff8Workbook.h"
#include "sheet/CompoundFile.h"
#include "sheet/XlsSheet.h"
#include "tally/AnalysisSheets.h"

#include <QSaveFile>

#include <stdexcept>

using namespace korv::store;
using namespace korv::sheet;

using namespace Qt::Literals::StringLiterals;

namespace korv::tally {

XlsSheet summarySheet(const QList<ResultRecord>& records)
{
    XlsSheet sheet;
    const QStringList headers{u"学号"_s,   u"姓名"_s,   u"总分"_s,   u"单选题"_s,  u"多选题"_s,
                              u"是非题"_s, u"填空题"_s, u"试卷号"_s, u"提交时间"_s};
    for (int c = 0; c < headers.size(); ++c)
        sheet.setText(0, c, headers[c]);
    sheet.setNumberFormat(0, 8, u"yyyy-m-d hh:mm:ss"_s);
    // Row 0 holds the headers, so record i goes to row i + 1: the third record lands in row 3.
    int row = 1;
    for (const ResultRecord& record : records) {
        sheet.setText(row, 0, record.学号);
        sheet.setText(row, 1, record.姓名);
        sheet.setNumber(row, 2, record.总分);
        sheet.setNumber(row, 3, record.单选题);
        sheet.setNumber(row, 4, record.多选题);
        sheet.setNumber(row, 5, record.是非题);
        sheet.setNumber(row, 6, record.填空题);
        sheet.setText(row, 7, record.试卷号);
        sheet.setText(row, 8, record.提交时间);
        ++row;
    }
    // A name or paper of any length shows whole; the columns are few.
    layOutForReading(sheet, 40, 1, 0);
    return sheet;
}

SummaryWorkbook summaryWorkbook(const QList<ResultRecord>& records,
                                const QList<CandidateAnswers>& candidates,
                                const QHash<QString, QString>& questionTexts,
                                std::optional<int> fullMarks)
{
    // The totals keep the records' order. An empty fullMarks is passed on unchanged, so the bands
    // are left to distributionOf.
    QList<int> totals;
    totals.reserve(records.size());
    for (const ResultRecord& record : records)
        totals.append(record.总分);
    return {records, candidates, analyseQuestions(candidates, questionTexts),
            distributionOf(totals, fullMarks)};
}

ExportOutcome exportSummary(const QString& path, const SummaryWorkbook& book)
{
    // Returns before any sheet is built or any file is opened, so an existing spreadsheet stays as
    // it was.
    if (book.records.isEmpty())
        return ExportOutcome::NothingToExport;
    QByteArray bytes;
    try {
        // The detail sheets are built first so that the first one can take third place and any
        // further ones can follow the distribution sheet. With three, the order is Sheet1, 试题分析,
        // 答题明细, 分数分布, 答题明细(2), 答题明细(3).
        QList<XlsSheet> details = answerDetailSheets(book.candidates);
        QList<NamedSheet> sheets;
        sheets.append({u"Sheet1"_s, summarySheet(book.records)});
        sheets.append({u"试题分析"_s, questionAnalysisSheet(book.questions)});
        sheets.append({u"答题明细"_s, std::move(details[0])});
        sheets.append({u"分数分布"_s, distributionSheet(book.distribution)});
        // A paper of more questions than a sheet has columns for: the rest of the detail
        // follows the four sheets every summary has.
        for (qsizetype i = 1; i < details.size(); ++i)
            sheets.append({u"答题明细(%1)"_s.arg(i + 1), std::move(details[i])});
        // Building and packing stay inside the try, so a std::length_error from any of them ends
        // as TooLarge before the file at path is opened.
        bytes = compoundFile(u"Workbook"_s, biff8Workbook(sheets));
    } catch (const std::length_error&) {
        return ExportOutcome::TooLarge;
    }
    QSaveFile file(path);
    // A failed open, a short write, a failed flush or a failed commit all end here. An uncommitted
    // QSaveFile discards its temporary file, and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        // What Qt reports for a write that found no room (ENOSPC).
        return file.error() == QFileDevice::ResourceError ? ExportOutcome::DiskFull
                                                          : ExportOutcome::CannotReplace;
    }
    return ExportOutcome::Written;
}

} // namespace korv::tally
