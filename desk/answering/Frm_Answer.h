#pragma once

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QListWidget;

namespace korv::desk {

class Attempt;
class AttemptClock;

// The answer sheet: every question with its mark and answer (and in practice mode
// its key and the score), built afresh each time it opens.
class Frm_Answer : public QWidget
{
    Q_OBJECT

public:
    Frm_Answer(const Attempt& attempt, AttemptClock& clock, QWidget* parent = nullptr);

Q_SIGNALS:
    void questionChosen(int questionNumber, bool showKey);
    void backToControl(bool showKey);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseRow();
    void tick();

    AttemptClock& m_clock;
    QTimer m_timer;
    QString m_overtimeNotice;
    QListWidget* m_list;
    QCheckBox* m_showKey;
};

} // namespace korv::desk
