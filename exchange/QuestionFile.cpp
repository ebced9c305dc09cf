/*
 * Maps format names to formats and back through one table, builds whole-file refusals, and keeps
 * every codec from reading a file above its size limit.
 */
#include "QuestionFile.h"

#include <QFileInfo>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

struct NamedFormat
{
    QuestionFileFormat format;
    QString name;
};

// Both lookups walk this table, so a format added here gets both its name and its parsing.
const NamedFormat kFormats[] = {
    {QuestionFileFormat::Xlsx, u"xlsx"_s}, {QuestionFileFormat::Xls, u"xls"_s},
    {QuestionFileFormat::Csv, u"csv"_s},   {QuestionFileFormat::WordText, u"txt"_s},
    {QuestionFileFormat::Gift, u"gift"_s}, {QuestionFileFormat::Aiken, u"aiken"_s},
    {QuestionFileFormat::Docx, u"docx"_s},
};

} // namespace

QuestionFileReading refusedFile(const QString& reason)
{
    return {{}, {RowRefusal{0, reason, std::nullopt}}};
}

QString fileTooLargeText(qsizetype largest)
{
    // The limit is shown in whole MB by integer division: 64 MiB gives "64".
    return u"文件太大（超过 %1 MB），不是题目文件"_s.arg(largest / (1024 * 1024));
}

QuestionFileReading QuestionFileCodec::read(const QByteArray& file) const
{
    // Checked before readWithinLimit, so no format's reader ever sees a file over the limit that
    // its codec returns.
    if (file.size() > largestFile())
        return refusedFile(fileTooLargeText(largestFile()));
    return readWithinLimit(file);
}

std::optional<QuestionFileFormat> formatNamed(QStringView name)
{
    for (const NamedFormat& known : kFormats) {
        if (name.compare(known.name, Qt::CaseInsensitive) == 0)
            return known.format;
    }
    return std::nullopt;
}

QString formatName(QuestionFileFormat format)
{
    for (const NamedFormat& known : kFormats) {
        if (known.format == format)
            return known.name;
    }
    return {};
}

std::optional<QuestionFileFormat> formatOfPath(const QString& path)
{
    const auto format = formatNamed(QFileInfo(path).suffix());
    // A path ending in ".aiken" still gives no format, so Aiken is only used when named
    // explicitly.
    if (format == QuestionFileFormat::Aiken)
        return std::nullopt;
    return format;
}

} // namespace korv::exchange
