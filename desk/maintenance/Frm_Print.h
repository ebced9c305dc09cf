#pragma once

#include "desk/maintenance/PaperPrint.h"

#include <QDialog>
#include <QStringList>

class QComboBox;

namespace korv::desk {

// "打印试卷": which paper to print, out of the entries the candidates choose from (the
// fixed papers, then 随机组卷). 确定 closes it and says what was chosen; where the
// candidates' and the teacher's copies go is asked for afterwards.
class Frm_Print : public QDialog
{
    Q_OBJECT

public:
    // `papers`: the candidates' paper entries; entry i is paper i + 1.
    explicit Frm_Print(const QStringList& papers, QWidget* parent = nullptr);

Q_SIGNALS:
    void printChosen(const korv::desk::PrintChoice& choice);

private:
    QComboBox* m_paper;
};

} // namespace korv::desk
