// Which fields a form submits, and how, is the lab work model's rule (ControlKind), which the
// checker and the quiz review read; the viewer's form bridge, a script, follows it on its own. The
// same pages go to both, so that the two cannot drift apart.

#include "common/TestSupport.h"
#include "labwork/FormControls.h"
#include "labwork/HtmlScan.h"
#include "viewer/HtmlViewer.h"

#include "../ui/ViewerTestSupport.h"
#include "../ui/WebEngineTestMain.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <memory>
#include <optional>

using namespace kelvo;

namespace {

// What the student does with the control of id "c" before pressing the button "go".
enum class Use { Leave, Type, Check, Choose, Press };

// One control of each kind that the model tells apart, and of each kind of input.
struct KindRow
{
    const char *title;
    QString control; // named "n", of id "c"; a typed field without a value of its own
    Use use;
};

const QString TypedText = QStringLiteral("typed text");

const QList<KindRow> &kindRows()
{
    static const QList<KindRow> rows = {
        { "typed: an input without a type", QStringLiteral("<input id=\"c\" name=\"n\">"), Use::Type },
        { "typed: text, left empty", QStringLiteral("<input type=\"text\" id=\"c\" name=\"n\">"), Use::Leave },
        { "typed: TEXT in capitals", QStringLiteral("<input type=\"TEXT\" id=\"c\" name=\"n\">"), Use::Type },
        { "typed: password", QStringLiteral("<input type=\"password\" id=\"c\" name=\"n\">"), Use::Type },
        { "typed: search", QStringLiteral("<input type=\"search\" id=\"c\" name=\"n\">"), Use::Type },
        { "typed: a type the engine does not know", QStringLiteral("<input type=\"fraction\" id=\"c\" name=\"n\">"),
            Use::Type },
        { "typed: a text area", QStringLiteral("<textarea id=\"c\" name=\"n\"></textarea>"), Use::Type },
        { "typed: in a disabled field set",
            QStringLiteral("<fieldset disabled><legend>L</legend><input id=\"c\" name=\"n\"></fieldset>"), Use::Type },
        { "typed: in a field set, after a disabled one",
            QStringLiteral("<fieldset><fieldset disabled></fieldset><input id=\"c\" name=\"n\"></fieldset>"),
            Use::Type },
        { "check box with a value, checked",
            QStringLiteral("<input type=\"checkbox\" id=\"c\" name=\"n\" value=\"Да\">"), Use::Check },
        { "check box without a value, checked", QStringLiteral("<input type=\"CheckBox\" id=\"c\" name=\"n\">"),
            Use::Check },
        { "a type with a blank around it is no check box",
            QStringLiteral("<input type=\" checkbox\" id=\"c\" name=\"n\">"), Use::Leave },
        { "check box, left unchecked", QStringLiteral("<input type=\"checkbox\" id=\"c\" name=\"n\" value=\"1\">"),
            Use::Leave },
        { "radio button with a value, checked",
            QStringLiteral("<input type=\"radio\" id=\"c\" name=\"n\" value=\"b\">"), Use::Check },
        { "radio button without a value, checked", QStringLiteral("<input type=\"radio\" id=\"c\" name=\"n\">"),
            Use::Check },
        { "radio button, left unchecked", QStringLiteral("<input type=\"radio\" id=\"c\" name=\"n\" value=\"1\">"),
            Use::Leave },
        { "selection list: options by value and by text",
            QStringLiteral("<select id=\"c\" name=\"n\"><option value=\"a\">A</option><option disabled>no</option>"
                           "<option> Б &amp;\n В </option></select>"),
            Use::Choose },
        { "selection list of several choices",
            QStringLiteral("<select multiple id=\"c\" name=\"n\"><option value=\"1\">1</option>"
                           "<option value=\"2\">2</option></select>"),
            Use::Choose },
        { "hidden field", QStringLiteral("<input type=\"hidden\" id=\"c\" name=\"n\" value=\"k\">"), Use::Leave },
        { "hidden field without a value", QStringLiteral("<input type=\"hidden\" id=\"c\" name=\"n\">"), Use::Leave },
        { "submit input, pressed", QStringLiteral("<input type=\"submit\" id=\"c\" name=\"n\" value=\"Ответ\">"),
            Use::Press },
        { "submit input, another one pressed",
            QStringLiteral("<input type=\"submit\" id=\"c\" name=\"n\" value=\"x\">"), Use::Leave },
        { "button without a type, pressed", QStringLiteral("<button id=\"c\" name=\"n\" value=\"b\">B</button>"),
            Use::Press },
        { "submit button without a value, pressed",
            QStringLiteral("<button type=\"submit\" id=\"c\" name=\"n\">B</button>"), Use::Press },
        { "plain button, pressed", QStringLiteral("<button type=\"button\" id=\"c\" name=\"n\" value=\"b\">B</button>"),
            Use::Press },
        { "reset button, pressed", QStringLiteral("<button type=\"reset\" id=\"c\" name=\"n\" value=\"b\">B</button>"),
            Use::Press },
        { "button input, pressed", QStringLiteral("<input type=\"button\" id=\"c\" name=\"n\" value=\"b\">"),
            Use::Press },
        { "reset input, pressed", QStringLiteral("<input type=\"reset\" id=\"c\" name=\"n\" value=\"r\">"),
            Use::Press },
        { "image input, pressed",
            QStringLiteral("<input type=\"image\" id=\"c\" name=\"n\" value=\"i\" alt=\"image\" width=\"40\" "
                           "height=\"20\">"),
            Use::Press },
        { "image input, another one pressed",
            QStringLiteral("<input type=\"image\" id=\"c\" name=\"n\" value=\"i\" src=\"x.png\">"), Use::Leave },
        { "file input", QStringLiteral("<input type=\"file\" id=\"c\" name=\"n\">"), Use::Leave },
    };
    return rows;
}

// The script that puts the control into the state the student leaves it in.
QString useScript(Use use)
{
    switch (use) {
    case Use::Type:
        return QStringLiteral("document.getElementById('c').value = '%1'; true").arg(TypedText);
    case Use::Check:
        return QStringLiteral("document.getElementById('c').checked = true; true");
    case Use::Choose:
        return QStringLiteral("(() => { const o = document.getElementById('c').options; "
                              "o[o.length - 1].selected = true; return true; })()");
    case Use::Leave:
    case Use::Press:
        break;
    }
    return {};
}

// The lines that the model says the control submits after that use: a typed field always (what
// was typed, else nothing), a box when checked, a list its chosen option (the last), a hidden
// field always, a button when pressed; a control that the model does not list, nothing.
QStringList modelLines(const std::optional<FormControl> &control, Use use)
{
    if (!control)
        return {};
    const QString line = control->name + u'=';
    switch (control->kind) {
    case ControlKind::Typed:
        return { line + (use == Use::Type ? TypedText : QString()) };
    case ControlKind::CheckBox:
    case ControlKind::Radio:
        return use == Use::Check ? QStringList { line + control->values.constFirst() } : QStringList();
    case ControlKind::Select:
        return use == Use::Choose ? QStringList { line + control->values.constLast() } : QStringList();
    case ControlKind::Hidden:
        return { line + control->values.constFirst() };
    case ControlKind::Button:
        return use == Use::Press ? QStringList { line + control->values.constFirst() } : QStringList();
    }
    return {};
}

} // namespace

class TestFormFields final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameFields_data();
    void sameFields();
    void eachKindAsTheModelSays_data();
    void eachKindAsTheModelSays();
    void everyKindHasARow();

private:
    // The lines of the first submission after the element `pressed` is clicked.
    QStringList submitByClick(const QString &pressed);
    std::unique_ptr<THtmlViewer> m_viewer;
};

void TestFormFields::initTestCase()
{
    m_viewer = std::make_unique<THtmlViewer>();
    m_viewer->resize(800, 600);
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    QVERIFY(test::loadDocument(m_viewer.get(), "<html><body><p>start</p></body></html>"));
}

void TestFormFields::cleanupTestCase()
{
    m_viewer.reset();
}

void TestFormFields::sameFields_data()
{
    // The controls of a form whose button "go" the student presses; every control is in a state
    // in which it submits, so that both lists name every field.
    QTest::addColumn<QString>("controls");

    QTest::newRow("typed: text, password, no type, no value")
        << QStringLiteral("<input name=\"a\" value=\"1\"><input type=\"text\" name=\"b\" value=\"2\">"
                          "<input type=\"password\" name=\"p\" value=\"x\"><input name=\"empty\">"
                          "<input type=\"number\" name=\"n\" value=\"5\"><input type=\"TEXT\" name=\"upper\">");
    QTest::newRow("boxes: checked boxes and a radio group")
        << QStringLiteral("<input type=\"checkbox\" name=\"c\" checked><input type=\"checkbox\" name=\"c2\" "
                          "value=\"Да\" checked><input type=\"radio\" name=\"r\" value=\"1\">"
                          "<input type=\"radio\" name=\"r\" value=\"2\" checked>");
    QTest::newRow("lists: drop-down lists and a text area")
        << QStringLiteral("<select name=\"s\"><option value=\"a\">A</option><option selected>Б &amp; В</option>"
                          "</select><select name=\"m\" multiple><option value=\"1\" selected>1</option></select>"
                          "<textarea name=\"t\">текст</textarea>");
    QTest::newRow("hidden fields, and kinds that submit nothing")
        << QStringLiteral("<input type=\"hidden\" name=\"h\" value=\"k\"><input type=\"reset\" name=\"rs\">"
                          "<input type=\"file\" name=\"f\"><input type=\"button\" name=\"b\" value=\"b\">"
                          "<input value=\"no name\"><select><option>no name</option></select>");
    QTest::newRow("disabled controls and options submit nothing")
        << QStringLiteral("<input name=\"a\" value=\"1\" disabled><input type=\"checkbox\" name=\"b\" checked "
                          "disabled><select name=\"c\" disabled><option>1</option></select><select name=\"d\">"
                          "<option disabled>no</option><option selected>yes</option></select>"
                          "<textarea name=\"e\" disabled>1</textarea><input type=\"hidden\" name=\"g\" value=\"k\">");
    QTest::newRow("the pressed button has a name")
        << QStringLiteral("<input name=\"a\" value=\"1\">"
                          "<button type=\"submit\" name=\"pressed\" value=\"yes\" id=\"go\">Go</button>");
}

void TestFormFields::sameFields()
{
    QFETCH(QString, controls);
    const QString body = QStringLiteral("<form action=\":quest\">") + controls
        + (controls.contains(u"id=\"go\"") ? QString() : QStringLiteral("<input type=\"submit\" id=\"go\">"))
        + QStringLiteral("</form>");
    const QString html = QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");

    // The bridge: what the engine submits when the button is pressed.
    QVERIFY(test::loadDocument(m_viewer.get(), test::windowsText(html)));
    const QVariantList centre = test::evaluateScript(m_viewer.get(),
        QStringLiteral("(() => { const r = document.getElementById('go').getBoundingClientRect(); "
                       "return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
                                    .toList();
    QCOMPARE(centre.size(), 2);
    QSignalSpy submitted(m_viewer.get(), &THtmlViewer::formSubmitted);
    QWidget *target = m_viewer->view()->focusProxy() ? m_viewer->view()->focusProxy() : m_viewer->view();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(centre[0].toDouble()), qRound(centre[1].toDouble())));
    QVERIFY(submitted.wait(10000));
    const QStringList lines = test::submissionAt(submitted).lines;

    // The checker: the controls it reads answer lines against.
    const QList<FormControl> listed = formControls(scanHtml(html));

    QSet<QString> sentNames;
    for (const QString &line : lines) {
        const QString name = line.left(line.indexOf(u'='));
        const QString value = line.mid(line.indexOf(u'=') + 1);
        sentNames.insert(name);
        bool known = false;
        for (const FormControl &control : listed)
            known = known || (control.name == name && (control.typed() || control.values.contains(value)));
        QVERIFY2(known, qPrintable(QStringLiteral("the checker does not know the line ") + line));
    }
    QSet<QString> listedNames;
    for (const FormControl &control : listed)
        listedNames.insert(control.name);
    QCOMPARE(listedNames, sentNames);
}

QStringList TestFormFields::submitByClick(const QString &pressed)
{
    QSignalSpy submitted(m_viewer.get(), &THtmlViewer::formSubmitted);
    QWidget *target = m_viewer->view()->focusProxy() ? m_viewer->view()->focusProxy() : m_viewer->view();
    // The button "go" after it: a click that submits nothing is followed by one that does. The
    // bridge takes one report at a time, so the second click is ignored when the first submitted.
    for (const QString &id : { pressed, QStringLiteral("go") }) {
        if (id.isEmpty())
            continue;
        const QPoint centre = test::elementCentre(m_viewer.get(), id);
        if (centre.isNull())
            return { QStringLiteral("no element ") + id };
        QTest::mouseClick(target, Qt::LeftButton, {}, centre);
    }
    if (!submitted.wait(10000) && submitted.isEmpty())
        return { QStringLiteral("nothing submitted") };
    return test::submissionAt(submitted).lines;
}

void TestFormFields::eachKindAsTheModelSays_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("use");
    for (const KindRow &row : kindRows())
        QTest::newRow(row.title) << row.control << int(row.use);
}

void TestFormFields::eachKindAsTheModelSays()
{
    QFETCH(QString, control);
    QFETCH(int, use);
    const QString html = QStringLiteral("<html><body><form action=\":quest\">") + control
        + QStringLiteral("<input type=\"submit\" id=\"go\" value=\"go\"></form></body></html>");

    // The model: the control it lists for the page (the unnamed button submits nothing).
    const QList<FormControl> listed = formControls(scanHtml(html));
    QVERIFY(listed.size() <= 1);
    const std::optional<FormControl> modelled = listed.isEmpty() ? std::nullopt : std::optional(listed.first());

    // The bridge: what the engine submits after the student's use.
    QVERIFY(test::loadDocument(m_viewer.get(), test::windowsText(html)));
    if (const QString script = useScript(Use(use)); !script.isEmpty())
        QVERIFY(test::evaluateScript(m_viewer.get(), script).toBool());
    const QStringList sent = submitByClick(Use(use) == Use::Press ? QStringLiteral("c") : QString());

    QCOMPARE(sent, modelLines(modelled, Use(use)));
}

void TestFormFields::everyKindHasARow()
{
    // The comparison above covers every kind the model knows, and controls it does not list.
    QSet<int> kinds;
    bool unlisted = false;
    for (const KindRow &row : kindRows()) {
        const QList<FormControl> listed = formControls(scanHtml(row.control));
        if (listed.isEmpty())
            unlisted = true;
        for (const FormControl &control : listed)
            kinds.insert(int(control.kind));
    }
    const QList<ControlKind> all { ControlKind::Typed, ControlKind::CheckBox, ControlKind::Radio, ControlKind::Select,
        ControlKind::Hidden, ControlKind::Button };
    for (const ControlKind kind : all)
        QVERIFY2(kinds.contains(int(kind)), qPrintable(QStringLiteral("no row of kind %1").arg(int(kind))));
    QVERIFY(unlisted);
}

KELVO_WEBENGINE_TEST_MAIN(TestFormFields)

#include "tst_formfields_web.moc"
