// The Designer plugin as Qt Designer loads it: by file, through QPluginLoader, each widget created
// through its interface and its properties set by name as the property editor sets them; and a form
// made with them, compiled by uic. The file is the built plugin, or the one named by
// PENNATRIX_DESIGNER_PLUGIN (an installed copy).
#include <ui_filterform.h>

#include <pennatrix/labelledrangeslider.h>
#include <pennatrix/rangeslider.h>

#include "cmake/testenv/testfiles.h"
#include "platform/runtime/tests/namedcase.h"

#include <QAccessible>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

namespace testfiles = brellix::testfiles;

namespace {

// Keeps one loader for the whole suite and fills plugins anew before each test, keyed by class
// name. A failed ASSERT in SetUp keeps the test body from running, so tests may rely on both
// entries being there.
class DesignerPlugin : public testing::Test {
protected:
    // Runs once for each suite built on this fixture, DesignerProperty included, so every suite
    // starts with its own loader.
    static void SetUpTestSuite() {
        // A variable that is set but empty still counts as set; the empty path is then used and
        // load() fails in SetUp.
        loader = new QPluginLoader(qEnvironmentVariableIsSet("PENNATRIX_DESIGNER_PLUGIN")
                                       ? qEnvironmentVariable("PENNATRIX_DESIGNER_PLUGIN")
                                       : QString::fromUtf8(testfiles::pennatrixDesignerPlugin));
    }
    static void TearDownTestSuite() {
        // Unloading deletes the plugin's root object and with it the widget entries it owns. The
        // fixtures that held pointers to them are gone by now.
        loader->unload();
        delete loader;
        loader = nullptr;
    }

    void SetUp() override {
        // From the second test on the library is already loaded and load() just returns true.
        ASSERT_TRUE(loader->load()) << loader->errorString().toStdString();
        ASSERT_EQ(loader->metaData().value("IID").toString(),
                  QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface"));
        // The cast compares interface identifiers, so it gives null if the root object does not
        // declare the collection interface.
        auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader->instance());
        ASSERT_TRUE(collection);
        for (QDesignerCustomWidgetInterface* widget : collection->customWidgets())
            plugins[widget->name()] = widget;
        // Two entries with the same name would share one key and fail this count.
        ASSERT_EQ(plugins.size(), 2u);
    }

    // An unknown name is reported and returned as null; callers must ASSERT on the result before
    // using it.
    QDesignerCustomWidgetInterface* plugin(const char* name) {
        auto* found = plugins.value(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    static inline QPluginLoader* loader = nullptr;
    QMap<QString, QDesignerCustomWidgetInterface*> plugins;
};

TEST_F(DesignerPlugin, DescribesBothWidgetsForTheWidgetBox) {
    for (const auto& [name, header] :
         {std::pair{"Pennatrix::RangeSlider", "pennatrix/rangeslider.h"},
          std::pair{"Pennatrix::LabelledRangeSlider", "pennatrix/labelledrangeslider.h"}}) {
        QDesignerCustomWidgetInterface* widget = plugin(name);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->includeFile(), QString::fromLatin1(header));
        EXPECT_FALSE(widget->group().isEmpty());
        EXPECT_FALSE(widget->isContainer());
        EXPECT_FALSE(widget->icon().isNull());
        EXPECT_TRUE(widget->domXml().contains(QStringLiteral("class=\"%1\"").arg(QString::fromLatin1(name))));
        // Made anew for each widget; as the parent, it deletes the created widget at the end of
        // the pass.
        QWidget form;
        QWidget* created = widget->createWidget(&form);
        ASSERT_TRUE(created);
        EXPECT_EQ(created->parentWidget(), &form);
        // The meta-object gives the qualified name of the class really created, so a factory that
        // makes the wrong widget fails here.
        EXPECT_STREQ(created->metaObject()->className(), name);
    }
}

// What the property editor shows and sets, by name: enums as enums, so that Designer offers a list.
struct PropertyCase : platform::testing::NamedCase {
    const char* property;
    QVariant value;
    // True for rows whose value is an enum passed as its int.
    bool isEnum = false;
};

class DesignerProperty : public DesignerPlugin, public testing::WithParamInterface<PropertyCase> {};

// Each row gets a fresh slider, so no property set by one case can affect another.
TEST_P(DesignerProperty, IsEditable) {
    QDesignerCustomWidgetInterface* widget = plugin("Pennatrix::RangeSlider");
    ASSERT_TRUE(widget);
    QWidget form;
    QWidget* slider = widget->createWidget(&form);
    const PropertyCase& row = GetParam();
    // An unknown name gives index -1 and hence an invalid property, which the ASSERT below
    // catches.
    const QMetaProperty property =
        slider->metaObject()->property(slider->metaObject()->indexOfProperty(row.property));
    ASSERT_TRUE(property.isValid());
    EXPECT_TRUE(property.isWritable() && property.isDesignable());
    EXPECT_EQ(property.isEnumType(), row.isEnum);
    // For a name that is not declared, setProperty would add a dynamic property and return false,
    // so true means that the declared one was written.
    ASSERT_TRUE(slider->setProperty(row.property, row.value));
    // Comparing as int serves every row: false reads as 0, true as 1 and an enum as its number.
    EXPECT_EQ(slider->property(row.property).toInt(), row.value.toInt());
}

// The values have to suit a new slider's scale of 0..99, or clamping would change them: 20 and 70
// lie inside it, -50 is a minimum below 99 and 500 a maximum above 0.
INSTANTIATE_TEST_SUITE_P(
    RangeSlider, DesignerProperty,
    testing::Values(PropertyCase{{"Minimum"}, "minimum", -50}, PropertyCase{{"Maximum"}, "maximum", 500},
                    PropertyCase{{"LowerValue"}, "lowerValue", 20},
                    PropertyCase{{"UpperValue"}, "upperValue", 70},
                    PropertyCase{{"SingleStep"}, "singleStep", 5}, PropertyCase{{"PageStep"}, "pageStep", 25},
                    PropertyCase{{"Tracking"}, "tracking", false},
                    PropertyCase{{"Orientation"}, "orientation", int(Qt::Vertical), true},
                    PropertyCase{{"InvertedAppearance"}, "invertedAppearance", true},
                    PropertyCase{{"InvertedControls"}, "invertedControls", true},
                    PropertyCase{{"TickPosition"}, "tickPosition", int(QSlider::TicksBelow), true},
                    PropertyCase{{"TickInterval"}, "tickInterval", 10},
                    PropertyCase{{"Look"}, "look", int(Pennatrix::RangeSlider::ClassicLook), true}),
    platform::testing::caseName);

// A form drawn in Designer and compiled by uic, as AUTOUIC compiles it in another project.
TEST(DesignerForm, CompiledByUicSetsEveryProperty) {
    // Declared before ui because setupUi makes the widgets children of form; ui only points to
    // them.
    QWidget form;
    Ui::FilterForm ui;
    ui.setupUi(&form);
    // The years lie outside the default 0..99, where 1990 would be clamped to 99. The value checks
    // below therefore also show that the range was set before the values.
    EXPECT_EQ(ui.year->minimum(), 1980);
    EXPECT_EQ(ui.year->maximum(), 2005);
    EXPECT_EQ(ui.year->lowerValue(), 1990);
    EXPECT_EQ(ui.year->upperValue(), 2000);
    EXPECT_EQ(ui.year->orientation(), Qt::Vertical);
    EXPECT_EQ(ui.year->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(ui.year->look(), Pennatrix::RangeSlider::ClassicLook);
    EXPECT_EQ(ui.price->maximum(), 500000);
    EXPECT_EQ(ui.price->prefix(), QStringLiteral("$"));
    // The form's label names the handles for a screen reader.
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(ui.year);
    // One child for each handle; a null interface or another count ends the test before child(0)
    // is used.
    ASSERT_TRUE(group && group->childCount() == 2);
    EXPECT_EQ(group->child(0)->text(QAccessible::Name), QStringLiteral("Year built from"));
}

} // namespace
