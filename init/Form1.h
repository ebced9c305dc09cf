#pragma once

#include "init/SettingsEntries.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace korv::init {

// The settings window of korvinit: shows the settings record, checks the entries on
// 确定 and hands them on; it never touches the bank itself.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // `bankCount`: the bank's questions of each type, which the counts are checked
    // against.
    explicit Form1(const std::array<int, 4>& bankCount, QWidget* parent = nullptr);

    void showEntries(const SettingsEntries& entries);
    SettingsEntries entries() const;

Q_SIGNALS:
    // The entries passed every check and the teacher confirmed every question.
    void entriesConfirmed(const SettingsEntries& entries);
    // 取消 or the close box: end without writing.
    void cancelled();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void confirm();

    QLineEdit* m_title;
    QLineEdit* m_papers;
    QLineEdit* m_minutes;
    QLineEdit* m_password;
    QLineEdit* m_resultFolder;
    std::array<QLineEdit*, 4> m_perPaper{};
    QRadioButton* m_countUp;
    QRadioButton* m_countDown;
    QRadioButton* m_practice;
    QRadioButton* m_exam;
    std::array<QRadioButton*, 4> m_oneMark{};
    std::array<QRadioButton*, 4> m_twoMarks{};
    QCheckBox* m_shuffleQuestions;
    QCheckBox* m_shuffleOptions;
    QCheckBox* m_allowRetake;
    QCheckBox* m_handInAtEnd;
    std::array<int, 4> m_bankCount;
};

} // namespace korv::init
