/*
 * Declares the collection that Designer loads and the entries it hands out, one for each widget.
 * An entry gets its Description at construction and has no setter for it. Q_INTERFACES on both
 * classes lets qobject_cast find the Designer interfaces.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

// One widget of the library in Qt Designer's widget box and in .ui files.
class RangeSliderPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    // Initialised by position, so the order of the fields matters: the first four are all strings,
    // and swapping two would still compile.
    struct Description {
        QString name;
        QString includeFile;
        QString toolTip;
        QString domXml;
        std::function<QWidget*(QWidget*)> create;
    };

    RangeSliderPlugin(Description description, QObject* parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget* createWidget(QWidget* parent) override;
    QString domXml() const override;

private:
    Description mDescription;
};

// Pennatrix::RangeSlider and Pennatrix::LabelledRangeSlider, the plugin Designer loads.
class PennatrixWidgets : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit PennatrixWidgets(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Plain pointers; the entries belong to the collection as its QObject children.
    QList<QDesignerCustomWidgetInterface*> mWidgets;
};
