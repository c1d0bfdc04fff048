// A host program for the plug-in tests: loads the library, calls its entry once per
// CALLER-given database and reports the tokens the library hands back. Built with Qt it runs a
// QApplication on the offscreen platform and prints each message box the plug-in shows,
// answering it with its default button.
//
//   test_host LIBRARY CAPTION USER PASSWORD DATABASE...
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

#ifdef WITH_QT
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#endif

#ifdef WITH_SET_LIB_OPEN
extern "C" __attribute__((visibility("default"))) void SetLibOpen(std::int32_t token) {
  std::printf("SetLibOpen %d\n", token);
  std::fflush(stdout);
}
#endif

using CallProcFunction = void (*)(const char*, std::uintptr_t, std::int32_t, std::int32_t,
                                  const char*, const char*, const char*, const char*);

int main(int argc, char** argv) {
  if (argc < 6) return 64;
#ifdef WITH_QT
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Only the plug-in's words reach the output, not the offscreen platform's notes.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QApplication application(argc, argv);
  QTimer boxes;
  boxes.setInterval(5);
  QObject::connect(&boxes, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    std::printf("calcprod: %s\n", box->text().toUtf8().constData());
    std::fflush(stdout);
    box->defaultButton()->click();
  });
  boxes.start();
#endif
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::printf("dlopen: %s\n", dlerror());
    return 1;
  }
  auto call_proc = reinterpret_cast<CallProcFunction>(dlsym(library, "CallProc"));
  if (call_proc == nullptr) return 1;
  for (int i = 5; i < argc; ++i) {
    call_proc(argv[2], 0, 100 + i, -1, argv[i], argv[3], argv[4], "ignored");
    std::printf("returned\n");
    std::fflush(stdout);
  }
  return 0;
}
