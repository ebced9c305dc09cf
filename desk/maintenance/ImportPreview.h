#pragma once

#include "exchange/QuestionFile.h"
#include "exchange/QuestionImport.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace korv::desk {

// What importing a file would add, shown before anything is added: what 导入 adds, and
// every question and refused row of the file as read, the refused and the duplicate ones
// marked with their reason. 导入 is offered only while adding may proceed;
// 跳过有错误的题目 lets the good rows in when some are refused.
class ImportPreview : public QDialog
{
    Q_OBJECT

public:
    ImportPreview(const QString& fileName, exchange::QuestionFileReading reading,
                  exchange::ImportPlan plan, QWidget* parent = nullptr);

Q_SIGNALS:
    // 导入 was pressed; skipBad: the refused rows are to be left out.
    void importConfirmed(bool skipBad);

private:
    void updateImportButton();

    exchange::QuestionFileReading m_reading;
    exchange::ImportPlan m_plan;
    QCheckBox* m_skipBad = nullptr;
    QPushButton* m_import = nullptr;
};

} // namespace korv::desk
