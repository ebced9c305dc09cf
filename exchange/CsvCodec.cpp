#include "Codecs.h"
#include "CsvFile.h"
#include "QuestionRows.h"
#include "TextDecoding.h"
#include "sheet/CsvWriting.h"

using namespace korv::store;
using namespace korv::sheet;

using namespace Qt::Literals::StringLiterals;

namespace korv::exchange {

namespace {

class CsvCodec : public QuestionFileCodec
{
protected:
    QuestionFileReading readWithinLimit(const QByteArray& file) const override
    {
        if (file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || file.startsWith("PK\x03\x04")) {
            return refusedFile(u"这是 Excel 工作簿（或另一种二进制文件），不是 CSV 文本："
                               u"工作簿请按 xls 或 xlsx 格式导入"_s);
        }
        const auto text = decodedText(file);
        if (!text) {
            return refusedFile(u"无法识别文件的编码：CSV文件应是UTF-8、带标记的UTF-16或GB18030"
                               u"（Excel另存为CSV时的编码）文本"_s);
        }
        CsvTable table = csvRows(*text);
        if (!table.failure.isEmpty())
            return refusedFile(table.failure);
        // Our own export guards cells that look like formulas. A ' before a formula's
        // first character is taken for that guard wherever it is: Excel keeps no such
        // apostrophe when it saves a CSV, so a teacher's file holds one only when a guarding
        // export wrote it, and the guard is written for every cell it could be mistaken in.
        for (TableRow& row : table.rows) {
            for (QString& cell : row.cells)
                cell = unguardedCell(cell);
        }
        return questionsFromRows(table.rows);
    }

public:
    QByteArray write(const QList<Question>& questions) const override
    {
        return csvFile(rowsFromQuestions(questions));
    }
};

} // namespace

std::unique_ptr<QuestionFileCodec> csvCodec()
{
    return std::make_unique<CsvCodec>();
}

} // namespace korv::exchange
