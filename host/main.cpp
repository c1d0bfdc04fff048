// calcprod-host: a small stand-in for the retail host. It loads the plug-in through its C
// entries, lists it in a menu and opens its windows inside its own; with --session it drives
// them through real Qt events, for the demo and the tests.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <memory>

#include "host_window.h"
#include "plugin_library.h"
#include "script.h"
#include "session.h"

namespace {

// The exit status for bad usage, a bad script or an unsaved screenshot; a library that does not
// load gives 1.
constexpr int kFailed = 2;

// The handler that was in place before FilterMessages(), which passes on to it whatever it does
// not drop.
QtMessageHandler default_handler = nullptr;

// QTest warns of every event a widget leaves unaccepted; to the plug-in's view that is normal.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.contains(QLatin1String("not accepted by receiving widget"))) {
    return;
  }
  default_handler(type, context, message);
}

int Usage(const QString& problem) {
  std::cerr << "calcprod-host: " << problem.toStdString()
            << " (calcprod-host --help tells the options)" << std::endl;
  return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  default_handler = qInstallMessageHandler(FilterMessages);
  // Qt would take "--session FILE" for its own session management: it sees the program's name
  // only, and the options are ours.
  QStringList arguments;
  // Collected with argv[0] included, because the parser skips the first entry as the program's
  // name.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // QApplication keeps a reference to its argument count, so this variable must live as long as
  // app.
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  QApplication::setApplicationName(QStringLiteral("calcprod-host"));
  QApplication::setApplicationDisplayName(QStringLiteral("KOA"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Loads the calcprod plug-in as the retail host does. The password comes from the "
      "environment variable CALCPROD_PASSWORD or from the login dialog."));
  parser.addHelpOption();
  const QCommandLineOption library({QStringLiteral("library")},
                                   QStringLiteral("The plug-in (default: libcalcprod.so beside "
                                                  "this program)."),
                                   QStringLiteral("PATH"));
  const QCommandLineOption database({QStringLiteral("database")},
                                    QStringLiteral("The host's database."), QStringLiteral("PATH"));
  const QCommandLineOption user({QStringLiteral("user")}, QStringLiteral("The user's name."),
                                QStringLiteral("NAME"));
  const QCommandLineOption open({QStringLiteral("open")},
                                QStringLiteral("Open the plug-in's window at start."));
  const QCommandLineOption session_file(
      {QStringLiteral("session")},
      QStringLiteral("Open the plug-in's window and run the commands of FILE on it."),
      QStringLiteral("FILE"));
  const QCommandLineOption screenshot(
      {QStringLiteral("screenshot")},
      QStringLiteral("Save a picture of the window to PNG after the session."),
      QStringLiteral("PNG"));
  const QCommandLineOption quit({QStringLiteral("quit")},
                                QStringLiteral("Exit after the session: 0 when it ran, 2 when "
                                               "it failed."));
  parser.addOptions({library, database, user, open, session_file, screenshot, quit});
  // parse() leaves errors and --help to the caller, unlike process(), so both are handled here;
  // showHelp() ends the program.
  if (!parser.parse(arguments)) return Usage(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (!parser.positionalArguments().isEmpty()) {
    return Usage(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments()[0]));
  }

  // The default path starts from the executable's directory, not the working directory;
  // applicationDirPath() needs the application object to exist.
  const QString library_path =
      parser.isSet(library)
          ? parser.value(library)
          : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("libcalcprod.so"));
  QString error;
  // Declared before the window, which refers to it, so that it is destroyed after the window.
  const std::unique_ptr<host::PluginLibrary> plugin =
      host::PluginLibrary::Load(library_path, error);
  if (!plugin) {
    std::cerr << "calcprod-host: " << library_path.toStdString() << ": " << error.toStdString()
              << std::endl;
    return 1;
  }

  // A variable that is set but empty counts as a known, empty password; an unset one leaves
  // has_password false, and the login dialog asks.
  host::Credentials credentials{.database = parser.value(database),
                                .user = parser.value(user),
                                .password = qgetenv("CALCPROD_PASSWORD"),
                                .has_password = qEnvironmentVariableIsSet("CALCPROD_PASSWORD")};
  const bool opens = parser.isSet(open) || parser.isSet(session_file);
  // A run that ends on its own cannot wait at the login dialog.
  if (opens && parser.isSet(quit) && !credentials.Complete()) {
    return Usage(
        QStringLiteral("--quit needs --database, --user and the variable CALCPROD_PASSWORD"));
  }

  // The script is parsed in full before the window is shown, so a bad line ends the run with
  // nothing clicked.
  std::vector<host::Command> commands;
  const QString script_name =
      parser.isSet(session_file) ? parser.value(session_file) : QStringLiteral("session");
  if (parser.isSet(session_file)) {
    QFile file(script_name);
    if (!file.open(QIODevice::ReadOnly)) {
      return Usage(QStringLiteral("cannot read %1: %2").arg(script_name, file.errorString()));
    }
    try {
      commands = host::ParseScript(file.readAll().toStdString());
    } catch (const host::ScriptError& fault) {
      // what() starts with the line number, so the message reads FILE:LINE: REASON, for example
      // demo.txt:3: and then the reason.
      std::cerr << script_name.toStdString() << ":" << fault.what() << std::endl;
      return kFailed;
    }
  }

  host::HostWindow window(*plugin, credentials);
  // The window has its own copy by now; this drops the one held here, password included.
  credentials = {};
  window.show();
  // The wait's result is ignored: a window system that does not activate the window delays the
  // start but does not stop it.
  window.activateWindow();
  (void)QTest::qWaitForWindowActive(&window);

  int status = 0;
  std::unique_ptr<host::Session> session;
  // --quit or --screenshot without --session makes a session with no commands: its first step
  // finishes with 0 and runs the callback.
  if (parser.isSet(session_file) || parser.isSet(quit) || parser.isSet(screenshot)) {
    session = std::make_unique<host::Session>(std::move(commands), script_name, [&](int result) {
      status = result;
      if (parser.isSet(screenshot)) {
        // Lets pending layout and paint events run, so that the picture shows the result of the
        // last command.
        QApplication::processEvents();
        const QString path = parser.value(screenshot);
        // Written beside the old picture and renamed over it: a failure keeps the old one.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !window.grab().save(&file, "PNG") ||
            !file.commit()) {
          std::cerr << "calcprod-host: cannot save the screenshot to " << path.toStdString() << ": "
                    << file.errorString().toStdString() << std::endl;
          // A lost screenshot turns even a successful session into a failure.
          status = kFailed;
        }
      }
      if (parser.isSet(quit)) QApplication::exit(status);
    });
  }
  // Runs once exec() has started the event loop; the captured locals live until main() returns.
  QTimer::singleShot(0, &window, [&] {
    // The watcher must tick before OpenPlugin(): a message box shown during that call runs its own
    // event loop, and Start() would not be reached until somebody answered it.
    if (session) session->WatchBoxes();
    if (opens) window.OpenPlugin();
    if (session) session->Start();
  });
  const int code = QApplication::exec();
  // Without --quit the user closes the window later and exec() gives 0; a session that failed with
  // 2 still makes the program return 2.
  return code != 0 ? code : status;
}
