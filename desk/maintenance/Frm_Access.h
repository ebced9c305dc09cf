#pragma once

#include <QPixmap>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace korv::desk {

class QuestionBank;
class UserNameCombo;

// The maintainers' sign-in: a name from the list and its password. Each showing
// lists the maintainers afresh, so those added or deleted meanwhile appear or go.
class Frm_Access : public QWidget
{
    Q_OBJECT

public:
    explicit Frm_Access(QuestionBank& bank, QWidget* parent = nullptr);

Q_SIGNALS:
    // Emitted before the window hides itself.
    void signedIn(const QString& maintainerName, const QString& maintainerRole);
    void backRequested();

protected:
    void showEvent(QShowEvent* event) override;
    // Left only through its two buttons, like its missing close box says.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void loadBackground();
    void listMaintainers();
    void signIn();

    QuestionBank& m_bank;
    QPixmap m_background;
    UserNameCombo* m_names;
    QLineEdit* m_password;
    QPushButton* m_enter;
};

} // namespace korv::desk
