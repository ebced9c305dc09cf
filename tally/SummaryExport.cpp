#include "SummaryExport.h"

#include "sheet/Biff8Workbook.h"
#include "sheet/CompoundFile.h"
#include "sheet/XlsSheet.h"

#include <QSaveFile>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace korv {

XlsSheet summarySheet(const QList<ResultRecord>& records)
{
    XlsSheet sheet;
    sheet.setColumnWidth(0, 9);
    sheet.setColumnWidth(7, 9);
    sheet.setColumnWidth(8, 16);
    const QStringList headers{u"学号"_s,   u"姓名"_s,   u"总分"_s,   u"单选题"_s,  u"多选题"_s,
                              u"是非题"_s, u"填空题"_s, u"试卷号"_s, u"提交时间"_s};
    for (int c = 0; c < headers.size(); ++c)
        sheet.setText(0, c, headers[c]);
    sheet.setNumberFormat(0, 8, u"yyyy-m-d hh:mm:ss"_s);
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
    return sheet;
}

ExportOutcome exportSummary(const QString& path, const QList<ResultRecord>& records)
{
    if (records.isEmpty())
        return ExportOutcome::NothingToExport;
    QByteArray bytes;
    try {
        bytes = compoundFile(u"Workbook"_s, biff8Workbook(summarySheet(records), u"Sheet1"_s));
    } catch (const std::length_error&) {
        return ExportOutcome::TooLarge;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return ExportOutcome::CannotReplace;
    return ExportOutcome::Written;
}

} // namespace korv
