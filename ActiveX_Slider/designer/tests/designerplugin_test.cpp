// The Designer plugin as Qt Designer loads it: by file, through QPluginLoader, the widget created
// through its interface and its properties set by name as the property editor sets them. The file is
// the built plugin, or the one named by PENNATRIX_DESIGNER_PLUGIN (an installed copy).
#include <pennatrix/rangeslider.h>

#include <QMetaProperty>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

namespace {

class DesignerPlugin : public testing::Test {
protected:
    static void SetUpTestSuite() {
        loader = new QPluginLoader(qEnvironmentVariableIsSet("PENNATRIX_DESIGNER_PLUGIN")
                                       ? qEnvironmentVariable("PENNATRIX_DESIGNER_PLUGIN")
                                       : QStringLiteral(PENNATRIX_DESIGNER_PLUGIN_FILE));
    }
    static void TearDownTestSuite() {
        loader->unload();
        delete loader;
        loader = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(loader->load()) << loader->errorString().toStdString();
        ASSERT_EQ(loader->metaData().value("IID").toString(),
                  QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetInterface"));
        plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader->instance());
        ASSERT_TRUE(plugin);
    }

    static inline QPluginLoader* loader = nullptr;
    QDesignerCustomWidgetInterface* plugin = nullptr;
};

TEST_F(DesignerPlugin, DescribesTheWidgetForTheWidgetBox) {
    EXPECT_EQ(plugin->name(), QStringLiteral("Pennatrix::RangeSlider"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("pennatrix/rangeslider.h"));
    EXPECT_FALSE(plugin->group().isEmpty());
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->icon().isNull());
    EXPECT_TRUE(plugin->domXml().contains(QStringLiteral("class=\"Pennatrix::RangeSlider\"")));
}

TEST_F(DesignerPlugin, CreatesAWidgetWhosePropertiesAreEditable) {
    QWidget form;
    auto* slider = qobject_cast<Pennatrix::RangeSlider*>(plugin->createWidget(&form));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->parentWidget(), &form);
    for (const char* name : {"range", "lowerValue", "upperValue"}) {
        const QMetaProperty property =
            slider->metaObject()->property(slider->metaObject()->indexOfProperty(name));
        EXPECT_TRUE(property.isWritable() && property.isDesignable() && property.hasNotifySignal()) << name;
    }
    QSignalSpy upperChanged(slider, &Pennatrix::RangeSlider::upperValueChanged);
    EXPECT_TRUE(slider->setProperty("range", 100));
    EXPECT_TRUE(slider->setProperty("lowerValue", 20));
    EXPECT_TRUE(slider->setProperty("upperValue", 70));
    EXPECT_EQ(slider->property("range").toInt(), 100);
    EXPECT_EQ(slider->property("lowerValue").toInt(), 20);
    EXPECT_EQ(slider->property("upperValue").toInt(), 70);
    EXPECT_EQ(upperChanged.count(), 2);
}

} // namespace
