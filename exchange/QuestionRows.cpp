/*
 * Reads table rows into questions and writes questions back as rows. Reading takes the first row
 * with any text as the header and maps its cells to fields through headerKey and fieldNamed. Each
 * later row with text in a mapped column is then built by questionOfRow and checked by
 * settleQuestion. A header problem refuses the whole file, while a bad row refuses only itself.
 * Writing puts the header in Field order and each question's cells in that same order, so a
 * written file reads back through the same column map.
 */
#include "QuestionRows.h"

#include "QuestionRules.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

// What a column holds. The options are consecutive, so OptionA + i is option i.
enum class Field
{
    Type,
    Section,
    Content,
    OptionA,
    OptionB,
    OptionC,
    OptionD,
    OptionE,
    Key
};
// ColumnMap, headerRow and the options' arithmetic rely on Key staying the last field and the
// options staying consecutive.
constexpr int kFieldCount = static_cast<int>(Field::Key) + 1;

// Option 0 ... 4, A ... E.
Field optionField(int option)
{
    // option must be 0 to 4; a larger one casts to a value past Key.
    return static_cast<Field>(static_cast<int>(Field::OptionA) + option);
}

// The name a refusal uses for a column, as the written header names it.
QString fieldName(Field field)
{
    switch (field) {
    case Field::Type:
        return u"题型"_s;
    case Field::Section:
        return u"章节"_s;
    case Field::Content:
        return u"题目"_s;
    case Field::Key:
        return u"答案"_s;
    default:
        break;
    }
    // Options reach this line by the default case and are named by their distance from OptionA:
    // OptionC is 2 past it, so 选项C.
    return u"选项"_s + QChar(u'A' + (static_cast<int>(field) - static_cast<int>(Field::OptionA)));
}

// A header cell as the names below are spelt: no blanks anywhere ("选项 A"), full-width
// letters as ASCII, ASCII in upper case, and without a trailing note in brackets or the
// asterisk templates mark required columns with ("题型（必填）", "*答案").
QString headerKey(QStringView cell)
{
    QString key;
    for (QChar c : cell) {
        if (c.isSpace() || c == u'*' || c == u'＊')
            continue;
        // Full-width upper and lower case both become upper-case ASCII: ａ and Ａ both become A.
        if (c >= QChar(0xFF21) && c <= QChar(0xFF3A))
            c = QChar(c.unicode() - 0xFF21 + u'A');
        else if (c >= QChar(0xFF41) && c <= QChar(0xFF5A))
            c = QChar(c.unicode() - 0xFF41 + u'A');
        else if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        key.append(c);
    }
    // Only a trailing bracket note is cut, at the last opening bracket of either width: "题型（必填）"
    // becomes "题型".
    if (key.endsWith(u')') || key.endsWith(u'）')) {
        const qsizetype open = std::max(key.lastIndexOf(u'('), key.lastIndexOf(u'（'));
        // open > 0 leaves a key that is all bracket, such as "(备注)", whole, so it names no field.
        if (open > 0)
            key.truncate(open);
    }
    return key;
}

std::optional<Field> fieldNamed(const QString& key)
{
    // The names are matched exactly against the output of headerKey, so blanks and case are
    // already gone.
    static const std::pair<Field, QStringList> kNames[] = {
        {Field::Type, {u"题型"_s, u"类型"_s, u"试题类型"_s, u"题目类型"_s, u"题型名称"_s}},
        {Field::Section, {u"章节"_s, u"章"_s, u"章节名称"_s, u"章名"_s, u"所属章节"_s}},
        {Field::Content,
         {u"题目"_s, u"题干"_s, u"题目内容"_s, u"试题内容"_s, u"题干内容"_s, u"试题"_s}},
        {Field::Key, {u"答案"_s, u"正确答案"_s, u"参考答案"_s, u"标准答案"_s}},
    };
    for (const auto& [field, names] : kNames) {
        if (names.contains(key))
            return field;
    }
    // "A", "选项A", "A选项"
    for (int i = 0; i < 5; ++i) {
        const QChar letter(u'A' + i);
        if (key == letter || key == u"选项"_s + letter || key == letter + u"选项"_s)
            return optionField(i);
    }
    return std::nullopt;
}

// For each field, the column it is read from; -1 where the header has none.
using ColumnMap = std::array<int, kFieldCount>;

int& columnOf(ColumnMap& map, Field field)
{
    return map[static_cast<std::size_t>(field)];
}

// The columns the header names, or why it is not a header of questions.
std::variant<ColumnMap, QString> columnsOfHeader(const TableRow& header)
{
    ColumnMap map;
    // Every field starts at -1, so a field no column names can be told apart from one read from
    // column 0.
    map.fill(-1);
    bool anyKnown = false;
    for (int column = 0; column < header.cells.size(); ++column) {
        const auto field = fieldNamed(headerKey(header.cells[column]));
        if (!field)
            continue;
        anyKnown = true;
        int& mapped = columnOf(map, *field);
        // A second column for a field already mapped refuses the file, quoting both cells. For
        // example, "题目" and "题干" both map to Content.
        if (mapped >= 0) {
            return u"表头中“%1”和“%2”是同一列（%3），只能有一个"_s.arg(
                header.cells[mapped].trimmed(), header.cells[column].trimmed(), fieldName(*field));
        }
        mapped = column;
    }
    // No known name at all means the first row with text is a title or data, so the message points
    // at that row's number.
    if (!anyKnown) {
        return u"找不到表头：第%1行是第一个有内容的行，应是“题型”“章节”“题目”“选项A”…“答案”"
               u"这些列名，却一个也没有（表头上方如有标题行，请删去）"_s.arg(header.number);
    }
    QStringList missing;
    // Only 题型, 题目 and 答案 are required. All the missing ones are named in one message, such as
    // 表头缺少“题型”“答案”列.
    for (Field required : {Field::Type, Field::Content, Field::Key}) {
        if (columnOf(map, required) < 0)
            missing.append(u"“"_s + fieldName(required) + u"”"_s);
    }
    if (!missing.isEmpty())
        return u"表头缺少%1列"_s.arg(missing.join(QString()));
    return map;
}

QString cellOf(const TableRow& row, const ColumnMap& map, Field field)
{
    const int column = map[static_cast<std::size_t>(field)];
    // A row shorter than the header reads its missing cells as empty, so a row that ends after the
    // text has no options.
    return column >= 0 && column < row.cells.size() ? row.cells[column] : QString();
}

// Used only to find the header, so every cell counts here, mapped or not.
bool isBlank(const QStringList& cells)
{
    for (const QString& cell : cells) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Only the columns the header names count: a remark in a column of its own is no question.
bool isBlankQuestion(const TableRow& row, const ColumnMap& map)
{
    // Fields with no column (-1) and cells past the row's end are skipped.
    for (int column : map) {
        if (column >= 0 && column < row.cells.size() && !row.cells[column].trimmed().isEmpty())
            return false;
    }
    return true;
}

// The question a row holds, or why it holds none.
std::variant<ImportedQuestion, RowRefusal> questionOfRow(const TableRow& row, const ColumnMap& map)
{
    // A missing or unknown type is refused before anything else, with no question attached.
    const QString typeText = cellOf(row, map, Field::Type).trimmed();
    if (typeText.isEmpty())
        return RowRefusal{row.number, u"没有题型"_s, std::nullopt};
    const auto type = questionTypeNamed(typeText);
    if (!type)
        return RowRefusal{row.number, u"无法识别的题型“%1”"_s.arg(typeText), std::nullopt};

    ImportedQuestion question;
    question.type = *type;
    question.section = cellOf(row, map, Field::Section);
    question.content = cellOf(row, map, Field::Content);
    for (int i = 0; i < 5; ++i)
        question.options[static_cast<std::size_t>(i)] = cellOf(row, map, optionField(i));
    // A fill-in key has its bars turned into answer breaks. Other keys stay as written for
    // settleQuestion to normalise.
    question.key = question.type == QuestionType::FillIn
                       ? fillInKeyOfWritten(cellOf(row, map, Field::Key))
                       : cellOf(row, map, Field::Key);
    question.line = row.number;
    // The refused question is kept in the refusal as settleQuestion left it: trimmed, and cut to
    // the length limit if it was over it.
    if (auto reason = settleQuestion(question))
        return RowRefusal{row.number, *reason, std::move(question)};
    return question;
}

QStringList headerRow()
{
    QStringList header;
    // Field order gives type, chapter, text, A to E and key, the same order rowOf writes.
    for (int i = 0; i < kFieldCount; ++i)
        header.append(fieldName(static_cast<Field>(i)));
    return header;
}

QStringList rowOf(const ImportedQuestion& question)
{
    // All five options are written, empty ones too, so every row has as many cells as the header.
    QStringList row{questionTypeName(question.type), question.section, question.content};
    for (const QString& option : question.options)
        row.append(option);
    row.append(writtenKey(question));
    return row;
}

} // namespace

QuestionFileReading questionsFromRows(const QList<TableRow>& rows)
{
    // Leading blank rows are skipped. If every row is blank, the file is refused as empty.
    qsizetype at = 0;
    while (at < rows.size() && isBlank(rows[at].cells))
        ++at;
    if (at == rows.size())
        return refusedFile(u"文件是空的，没有表头也没有题目"_s);
    const auto header = columnsOfHeader(rows[at]);
    if (const auto* why = std::get_if<QString>(&header))
        return refusedFile(*why);
    const ColumnMap& map = std::get<ColumnMap>(header);

    QuestionFileReading reading;
    bool anyRow = false;
    // Starts after the header. Rows with text only in unnamed columns are passed over without a
    // refusal.
    for (++at; at < rows.size(); ++at) {
        const TableRow& row = rows[at];
        if (isBlankQuestion(row, map))
            continue;
        anyRow = true;
        auto question = questionOfRow(row, map);
        if (auto* settled = std::get_if<ImportedQuestion>(&question))
            reading.questions.append(std::move(*settled));
        else
            reading.refusals.append(std::get<RowRefusal>(std::move(question)));
    }
    // A header followed only by blank rows gives one line-0 refusal and no questions.
    if (!anyRow)
        reading.refusals.append({0, u"文件中只有表头，没有题目"_s, std::nullopt});
    return reading;
}

QList<QStringList> rowsFromQuestions(const QList<Question>& questions)
{
    QList<QStringList> rows;
    // One extra place for the header row.
    rows.reserve(questions.size() + 1);
    rows.append(headerRow());
    for (const Question& question : questions)
        rows.append(rowOf(importedFrom(question)));
    return rows;
}

QList<Question> templateQuestions()
{
    const auto example = [](QuestionType type, const QString& section, const QString& content,
                            const QStringList& options, const QString& key) {
        Question question;
        // Every example takes serial 1 of its type, so typeOfQuestion reads the type back from the
        // subjectid.
        question.subjectid = subjectIdFor(type, 1);
        question.Section = section;
        question.Content = content;
        // Up to five options are copied. True/false and fill-in pass none and keep select empty.
        for (int i = 0; i < options.size(); ++i)
            question.select[static_cast<std::size_t>(i)] = options[i];
        question.SubjectKey = key;
        return question;
    };
    return {
        example(QuestionType::SingleChoice, u"计算机基础"_s,
                u"世界上第一台电子计算机ENIAC诞生于（　　）年。"_s,
                {u"1946"_s, u"1956"_s, u"1936"_s, u"1966"_s}, u"A"_s),
        example(QuestionType::MultipleChoice, u"计算机硬件"_s,
                u"下列设备中，属于输入设备的有（　　）。"_s,
                {u"键盘"_s, u"鼠标"_s, u"显示器"_s, u"扫描仪"_s, u"打印机"_s}, u"ABD"_s),
        example(QuestionType::TrueFalse, u"网络基础"_s,
                u"IP地址192.168.1.1属于私有地址，不能直接在因特网上使用。"_s, {}, u"Y"_s),
        example(QuestionType::FillIn, u"信息编码"_s, u"在计算机中，1 KB等于（　　）字节。"_s, {},
                u"1024"_s),
    };
}

} // namespace korv::exchange
