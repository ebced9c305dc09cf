#include "QuestionImportRun.h"

#include "exchange/ImportTexts.h"
#include "reader/IsolatedResultReader.h"

using namespace korv::store;
using namespace korv::exchange;
using namespace korv::reader;

using namespace Qt::Literals::StringLiterals;

namespace korv::transfer {

QuestionFileReading readImportFile(const ImportRequest& request)
{
    return IsolatedResultReader::readQuestionFile(request.file, request.format);
}

ImportPreparation planImportInto(Database& bank, QuestionFileReading reading, bool allowDuplicates)
{
    ImportPlan plan = planImport(reading.questions, listQuestions(bank), allowDuplicates);
    return {std::move(reading), std::move(plan)};
}

// The rows are numbered against the bank as it is now, not as it was when the file was
// planned: the editor may have added questions while the preview was open.
ImportAddition::ImportAddition(Database& bank, const ImportPreparation& preparation)
    : m_appending(bank, rowsToAppend(preparation.plan, listQuestions(bank))),
      m_plan(preparation.plan)
{
}

bool ImportAddition::addNext(qsizetype count)
{
    return m_appending.appendNext(count);
}

ImportOutcome ImportAddition::finish()
{
    m_appending.appendNext(m_appending.total());
    m_appending.commit();
    return {m_plan.addedPerType, {u"已加入 %1。"_s.arg(importCountsText(m_plan)), u"导入题目"_s}};
}

ImportOutcome addImported(Database& bank, const ImportPreparation& preparation)
{
    return ImportAddition(bank, preparation).finish();
}

} // namespace korv::transfer
