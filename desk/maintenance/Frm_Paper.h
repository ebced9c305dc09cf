#pragma once

#include "desk/maintenance/PaperCounts.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korv::desk {

class QuestionBank;

// The paper settings: questions per paper of three types, whether the answers show
// during the examination and whether the questions come shuffled within each type and
// the options of choice questions too, whether a candidate who has handed in may sit
// the exam again and whether the examination is handed in when its time is up, stored in the
// settings row of the bank. It does not touch the desk's copy of the settings; the next paper
// assembly reads the row again.
class Frm_Paper : public QWidget
{
    Q_OBJECT

public:
    // Why the row may not be stored now, or nothing when it may.
    using StoreRefusal = std::function<std::optional<QString>()>;

    // `storeRefusal` is asked at 确认, not when the window opens: whoever opened it
    // may no longer be the one signed in.
    Frm_Paper(QuestionBank& bank, const QString& caption, StoreRefusal storeRefusal,
              QWidget* parent = nullptr);

    // Heights of the whole window, title bar and borders included, in twips.
    static constexpr int kFoldedHeight = 7515;
    static constexpr int kUnfoldedHeight = 8865;
    // The part of those heights the title bar and the borders take.
    static constexpr int kNonClientHeight = 420;

Q_SIGNALS:
    // After 确认 has stored the row, or after 返回 or a refused 确认 with nothing
    // stored.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void loadSettings();
    void confirm();
    void toggleList();
    void setListShown(bool shown);

    QuestionBank& m_bank;
    StoreRefusal m_storeRefusal;
    std::array<QLineEdit*, 3> m_counts{};
    QCheckBox* m_showAnswers = nullptr;
    QCheckBox* m_shuffleQuestions = nullptr;
    QCheckBox* m_shuffleOptions = nullptr;
    QCheckBox* m_allowRetake = nullptr;
    QCheckBox* m_handInAtEnd = nullptr;
    QPushButton* m_listButton = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_back = nullptr;
    bool m_listShown = false;
};

} // namespace korv::desk
