#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace host {

// What the host hands the plug-in to connect: the database, the user and the password. The
// password lives in memory only.
struct Credentials {
  QString database;
  QString user;
  QByteArray password;
  bool has_password = false;

  bool Complete() const { return !database.isEmpty() && !user.isEmpty() && has_password; }
};

// Asks for the database, the user and the password (never shown), filled with what is known.
class LoginDialog : public QDialog {
 public:
  LoginDialog(const Credentials& known, QWidget* parent);

  Credentials Entered() const;

 private:
  void Browse();
  void UpdateButtons();

  QLineEdit* database_;
  QLineEdit* user_;
  QLineEdit* password_;
  QPushButton* ok_;
};

}  // namespace host
