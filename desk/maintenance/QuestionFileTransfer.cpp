#include "QuestionFileTransfer.h"

#include "desk/state/QuestionBank.h"
#include "exchange/Codecs.h"
#include "exchange/FormatSniffing.h"
#include "reader/IsolatedResultReader.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

struct FilterOfFormat
{
    QString filter;
    std::optional<QuestionFileFormat> format; // none: by the extension
};

const QList<FilterOfFormat>& filtersOfFormats()
{
    static const QList<FilterOfFormat> filters{
        {u"所有题目文件 (*.xlsx *.xls *.csv *.txt *.docx *.gift)"_s, std::nullopt},
        {u"Excel 工作簿 (*.xlsx)"_s, QuestionFileFormat::Xlsx},
        {u"Excel 97-2003 工作簿 (*.xls)"_s, QuestionFileFormat::Xls},
        {u"CSV 文件 (*.csv)"_s, QuestionFileFormat::Csv},
        {u"Word 文本 (*.txt)"_s, QuestionFileFormat::WordText},
        {u"Word 文档 (*.docx)"_s, QuestionFileFormat::Docx},
        {u"GIFT (*.gift *.txt)"_s, QuestionFileFormat::Gift},
        {u"Aiken (*.txt)"_s, QuestionFileFormat::Aiken},
    };
    return filters;
}

std::optional<QuestionFileFormat> formatOfFilter(const QString& filter)
{
    for (const FilterOfFormat& known : filtersOfFormats()) {
        if (known.filter == filter && known.format)
            return known.format;
    }
    return std::nullopt;
}

} // namespace

QString questionFileFilters()
{
    QStringList filters;
    for (const FilterOfFormat& known : filtersOfFormats())
        filters.append(known.filter);
    return filters.join(u";;"_s);
}

std::optional<QuestionFileFormat> formatOfChoice(const QString& filter, const QString& path)
{
    if (auto format = formatOfFilter(filter))
        return format;
    return formatOfPath(path);
}

std::optional<QuestionFileFormat> formatToImport(const QString& filter, const QString& path)
{
    if (auto format = formatOfFilter(filter))
        return format;
    return formatOfFileToImport(path);
}

ImportPreparation prepareImport(QuestionBank& bank, const QString& path, QuestionFileFormat format)
{
    ImportPreparation preparation{IsolatedResultReader::readQuestionFile(path, format), {}};
    preparation.plan =
        planImport(preparation.reading.questions, listQuestions(bank.database()), false);
    return preparation;
}

void addImported(QuestionBank& bank, std::array<int, 4>& bankCount,
                 const ImportPreparation& preparation)
{
    appendQuestions(bank.database(),
                    rowsToAppend(preparation.plan, listQuestions(bank.database())));
    for (std::size_t type = 0; type < bankCount.size(); ++type)
        bankCount[type] += preparation.plan.addedPerType[type];
}

ExportOutcome exportBank(QuestionBank& bank, const QString& path, QuestionFileFormat format)
{
    const auto codec = codecFor(format);
    ExportOutcome outcome{exportableQuestions(listQuestions(bank.database()), *codec), {}};
    outcome.failure = writeFile(path, codec->write(outcome.done.written));
    return outcome;
}

} // namespace korv
