/*
 * Maps the file dialogs' filter strings to question file formats. One static list supplies both
 * the strings offered to the dialog and the lookup back from the chosen string. Its first entry
 * names no format, and for that entry, or for any string not in the list, the file path decides.
 * Several formats share ".txt", so for such files the chosen filter is what tells them apart.
 */
#include "QuestionFileTransfer.h"

#include "exchange/FormatSniffing.h"

#include <QStringList>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

struct FilterOfFormat
{
    QString filter;
    std::optional<QuestionFileFormat> format; // none: by the extension
};

const QList<FilterOfFormat>& filtersOfFormats()
{
    // The order here is the order the dialog shows, with the catch-all first. GIFT, Aiken and Word
    // text all list *.txt.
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
        // Matching is on the whole filter string. The catch-all has no format and is passed over,
        // so its choice falls through to the path.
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
    // ";;" is the separator QFileDialog expects between filters.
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
    // Unlike formatOfChoice, this goes by formatOfFileToImport, which may look at the file itself
    // and not only its extension.
    return formatOfFileToImport(path);
}

} // namespace korv::desk
