/*
 * Lets the user enter a database, a user and a password, starting from the known values. Changes
 * in the first two fields run UpdateButtons(), which keeps the OK button disabled while either is
 * blank; after an accepted exec() the caller reads the result with Entered().
 */
#include "login_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace host {

LoginDialog::LoginDialog(const Credentials& known, QWidget* parent)
    : QDialog(parent),
      database_(new QLineEdit(known.database)),
      user_(new QLineEdit(known.user)),
      password_(new QLineEdit(QString::fromUtf8(known.password))) {
  setWindowTitle(tr("Entrar no KOA"));
  password_->setEchoMode(QLineEdit::Password);
  database_->setMinimumWidth(360);

  auto* browse = new QToolButton;
  browse->setText(QStringLiteral("…"));
  browse->setToolTip(tr("Escolher o banco de dados"));
  connect(browse, &QToolButton::clicked, this, &LoginDialog::Browse);
  auto* database_row = new QHBoxLayout;
  database_row->addWidget(database_);
  database_row->addWidget(browse);

  auto* fields = new QFormLayout;
  fields->addRow(tr("&Banco de dados:"), database_row);
  fields->addRow(tr("&Usuário:"), user_);
  fields->addRow(tr("&Senha:"), password_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Stored before the first UpdateButtons() call below, which uses it.
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(tr("Entrar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);

  connect(database_, &QLineEdit::textChanged, this, &LoginDialog::UpdateButtons);
  connect(user_, &QLineEdit::textChanged, this, &LoginDialog::UpdateButtons);
  // textChanged reports later edits, not the texts given to the constructors, so the button's
  // first state is set here.
  UpdateButtons();
  // The first field still to fill takes the focus.
  QLineEdit* first = known.database.isEmpty() ? database_
                     : known.user.isEmpty()   ? user_
                                              : password_;
  first->setFocus();
}

// Outer blanks are cut from the database and the user but kept in the password, where they may
// count. has_password is true even for an empty password, so Complete() accepts it.
Credentials LoginDialog::Entered() const {
  return {.database = database_->text().trimmed(),
          .user = user_->text().trimmed(),
          .password = password_->text().toUtf8(),
          .has_password = true};
}

void LoginDialog::Browse() {
  // With /data/shop.fdb in the field the picker starts in /data.
  const QString start =
      database_->text().isEmpty() ? QString() : QFileInfo(database_->text()).absolutePath();
  const QString path = QFileDialog::getOpenFileName(
      this, tr("Banco de dados"), start, tr("Bancos de dados Firebird (*.fdb);;Todos (*)"));
  // A cancelled picker gives an empty path, which leaves the field as it was.
  if (!path.isEmpty()) database_->setText(path);
}

void LoginDialog::UpdateButtons() {
  ok_->setEnabled(!database_->text().trimmed().isEmpty() && !user_->text().trimmed().isEmpty());
}

}  // namespace host
