#pragma once

#include "desk/maintenance/UserAdministration.h"
#include "store/UserTable.h"

#include <QTabWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korv::desk {

class QuestionBank;
class UserNameCombo;
struct SignedInMaintainer;

// The three user-administration pages: add a maintainer, delete one, change a
// maintainer's role. The signed-in maintainer can neither delete nor demote
// themself, and Guest is protected by switching the buttons off. Who is signed in,
// and so what may be done, is read from `maintainer` at the moment of each change.
class UserPages : public QTabWidget
{
    Q_OBJECT

public:
    UserPages(QuestionBank& bank, const SignedInMaintainer& maintainer, QWidget* parent = nullptr);

    // Shows page `tab` (0 add, 1 delete, 2 role) with the lists read afresh.
    void showTab(int tab);

Q_SIGNALS:
    // Any 返回.
    void done();

private:
    QWidget* addPage();
    QWidget* deletePage();
    QWidget* rolePage();
    QPushButton* backButton(QWidget* page, int index);

    void refresh();
    std::optional<store::UserRecord> chosenUser(const UserNameCombo* names);
    void describeDeleteChoice();
    void describeRoleChoice();
    void addMaintainer();
    // The new maintainer's password, typed twice until the entries settle it; nothing
    // when a box was cancelled.
    std::optional<QString> askNewPassword(const QString& name, const QString& role);
    void deleteMaintainer();
    void changeRole();
    // Tells why the maintainer signed in now may not administer users; false when
    // they may.
    // Runs a change of a listed maintainer and shows how it went.
    void showUserChange(const std::function<UserChange()>& change);
    void showUserMessage(const UserMessage& message);

    QuestionBank& m_bank;
    const SignedInMaintainer& m_maintainer;

    QLineEdit* m_newName = nullptr;
    std::array<QRadioButton*, 3> m_addRoles{};
    QPushButton* m_add = nullptr;

    UserNameCombo* m_deleteNames = nullptr;
    QLabel* m_deleteDescription = nullptr;
    QPushButton* m_delete = nullptr;

    QLabel* m_roleDescription = nullptr;
    UserNameCombo* m_roleNames = nullptr;
    std::array<QRadioButton*, 3> m_newRoles{};
    QPushButton* m_changeRole = nullptr;
};

} // namespace korv::desk
