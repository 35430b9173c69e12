// brellix-barewindow: the floor under Brellix's start-up and memory, a plain Qt Widgets window of
// the size given (brellix-barewindow WIDTH HEIGHT), started like Brellix and ended like it: it prints
// a line once its first paint has been handled, then quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (mReported)
            return;
        mReported = true;
        QTimer::singleShot(0, this, [] {
            std::puts("bare window shown");
            std::fflush(stdout);
            QApplication::quit();
        });
    }

private:
    bool mReported = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        std::fputs("usage: brellix-barewindow WIDTH HEIGHT\n", stderr);
        return 2;
    }
    BareWindow window;
    window.setFixedSize(args[1].toInt(), args[2].toInt());
    window.show();
    return application.exec();
}
