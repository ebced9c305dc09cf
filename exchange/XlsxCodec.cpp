/*
 * Connects the xlsx reader and writer to the codec interface. Reading gets table rows from
 * readXlsxRows, refuses the whole file when it gives a refusal, and otherwise hands the rows to
 * questionsFromRows; writing lays questions out with rowsFromQuestions for xlsxFromRows.
 */
#include "Codecs.h"
#include "QuestionRows.h"
#include "XlsxReading.h"
#include "XlsxWriting.h"

using namespace korv::store;

namespace korv::exchange {

namespace {

class XlsxCodec : public QuestionFileCodec
{
public:
    QByteArray write(const QList<Question>& questions) const override
    {
        return xlsxFromRows(rowsFromQuestions(questions));
    }

protected:
    QuestionFileReading readWithinLimit(const QByteArray& file) const override
    {
        const XlsxReading sheet = readXlsxRows(file);
        if (!sheet.refusal.isEmpty())
            return refusedFile(sheet.refusal);
        return questionsFromRows(sheet.rows);
    }
};

} // namespace

std::unique_ptr<QuestionFileCodec> xlsxCodec()
{
    return std::make_unique<XlsxCodec>();
}

} // namespace korv::exchange
