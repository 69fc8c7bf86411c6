// One typed change with the belt's input, results and graph windows open (offscreen): the
// GUI thread's CPU time from the key that hands the value over to the last repaint, how many
// times bound controls were told to show their field again, and which widgets repainted.
// The floor beside it: the calculation pass alone that the change starts.
//
//   bench_belt_window [changes] [weight]     (from build/bin, where data/ and taal/ lie)
//
// Without "weight" the products per hour are typed (3000 and 3100 in turn), which moves the
// speed and the powers but not the load table; with it the product weight (500 and 600 g in
// turn), which moves the values of the load table as well.

#include "BeltProject.h"
#include "belt/d_mat.h"
#include "lang/TaalComponent.h"
#include "ui/belt/MAT_INV.h"
#include "ui/belt/Mat_uitv.h"
#include "ui/belt/f_graf_mat.h"
#include "ui/common/FieldLink.h"
#include "ui/common/TDBEdit.h"
#include "ui/lang/TaalAction.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace zrn;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Counts the paint events of every widget while it is installed.
class PaintCounter : public QObject {
public:
    std::map<QWidget*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(watched))
                ++paints[widget];
        return false;
    }
    int total() const {
        int n = 0;
        for (const auto& [widget, count] : paints)
            n += count;
        return n;
    }
};

// Runs every pending event, paints included, until nothing is left.
void Drain() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QString Name(QWidget* widget) {
    QString name = widget->objectName();
    // A view's viewport is named after its view.
    if (name.startsWith(QLatin1String("qt_scrollarea")) && widget->parentWidget())
        return Name(widget->parentWidget()) + QLatin1Char('/') + name.mid(14);
    if (name.isEmpty() && widget->parentWidget())
        return Name(widget->parentWidget()) + QLatin1Char('/') +
               QString::fromLatin1(widget->metaObject()->className());
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    return name;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const bool weight = argc > 2 && std::string(argv[2]) == "weight";

    lang::TTaalComponent taal;
    taal.SetLoading(true);
    taal.SetTaal("engels");
    taal.SetLoading(false);
    taal.SetTaalDirectory("taal/");
    ui::ModuleInputWindow::SaveQuestionHook() = [](ui::ModuleInputWindow&, const QString&) {
        return QMessageBox::Discard;
    };
    auto* input = new ui::TMat_Invoer;
    input->SetTaalComponent(&taal);
    input->show();
    QApplication::setActiveWindow(input);
    if (!QTest::qWaitForWindowExposed(input))
        return 1;

    belt::Tdm_mat& m = input->DataModule();
    bench::TypeTenZoneProject(m);
    // The floor's module: the same project with no window to tell.
    belt::Tdm_mat bare;
    bare.SetDataDirectory("data");
    bare.SetTaalComponent(&taal);
    bare.ResetAll();
    bench::TypeTenZoneProject(bare);
    Drain();
    input->act_results->trigger();
    Drain();
    ui::TMat_uitvoer* results = input->ExistingResultsWindow();
    if (!results) {
        std::fprintf(stderr, "the results window did not open\n");
        return 1;
    }
    results->act_graph->trigger();
    Drain();
    if (!results->ExistingGraphWindow()) {
        std::fprintf(stderr, "the graph window did not open\n");
        return 1;
    }
    QApplication::setActiveWindow(input);
    Drain();

    // The change: the products per hour typed over and handed over with Tab, 3000 and 3100 in
    // turn, so that every change moves the results (or the product weight, 500 and 600 g).
    ui::TDBEdit* edit = weight ? input->edt_weight : input->Edit13;
    const char* field = weight ? "gewicht" : "product_per_uur";
    const QString odd = weight ? QStringLiteral("600") : QStringLiteral("3000");
    const QString even = weight ? QStringLiteral("500") : QStringLiteral("3100");
    PaintCounter counter;
    std::vector<double> gui, pass;
    std::vector<long long> notes;
    std::vector<int> painted;
    for (int i = 0; i < changes + 5; ++i) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, i % 2 ? odd : even);
        Drain();
        counter.paints.clear();
        app.installEventFilter(&counter);
        const long long before = ui::FieldLink::NotificationCount();
        const double start = ThreadCpuMs();
        QTest::keyClick(edit, Qt::Key_Tab);
        Drain();
        const double end = ThreadCpuMs();
        app.removeEventFilter(&counter);
        if (i < 5)
            continue; // warm-up
        gui.push_back(end - start);
        notes.push_back(ui::FieldLink::NotificationCount() - before);
        painted.push_back(counter.total());
        // The floor: the same change and pass without windows to tell.
        const double passStart = ThreadCpuMs();
        bare.EnterText(field, (i % 2 ? odd : even).toStdString());
        pass.push_back(ThreadCpuMs() - passStart);
    }
    // What the measuring itself costs: the same draining of events with nothing to do.
    std::vector<double> idle;
    app.installEventFilter(&counter);
    for (int i = 0; i < changes; ++i) {
        const double start = ThreadCpuMs();
        Drain();
        idle.push_back(ThreadCpuMs() - start);
    }
    app.removeEventFilter(&counter);

    // The widgets that repainted on the last change, for a look at what need not have.
    std::map<QString, int> byName;
    for (const auto& [widget, count] : counter.paints)
        byName[Name(widget)] += count;

    const double guiMs = Median(gui);
    const double passMs = Median(pass);
    std::vector<double> notesD(notes.begin(), notes.end());
    std::vector<double> paintedD(painted.begin(), painted.end());
    std::printf("one typed change (%s), input + results + graph open, %d changes (median, GUI "
                "thread CPU)\n",
                field, changes);
    std::printf("  key to last repaint   %8.3f ms   (goal <= 2 ms)\n", guiMs);
    std::printf("  floor: the pass alone %8.3f ms   ratio %.1f\n", passMs,
                passMs > 0 ? guiMs / passMs : 0.0);
    std::printf("  of which draining events with nothing to do %.3f ms\n", Median(idle));
    std::printf("  notifications to bound controls %6.0f   (%lld bound controls)\n", Median(notesD),
                ui::FieldLink::LinkCount());
    std::printf("  paint events                    %6.0f\n", Median(paintedD));
    std::printf("  painted on the last change:");
    for (const auto& [name, count] : byName)
        std::printf(" %s x%d,", qPrintable(name), count);
    std::printf("\n");
    delete input;
    return 0;
}
