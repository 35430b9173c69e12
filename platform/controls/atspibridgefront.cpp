/*
 * Puts a virtual object in the place where Qt's accessibility bridge is registered on its bus
 * connection, and keeps the bridge behind it. Activation of accessibility, whether already on or
 * coming later, queues that swap. From then on GetAttributes is answered from an object's value
 * text where there is one, and other messages pass to the bridge. Description changes take a
 * separate route: they go out directly as a signal on the same connection.
 */
#include "platform/controls/atspibridgefront.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QWidget>

namespace platform::controls {

namespace {

// Where and on which connection Qt's bridge serves the accessible objects.
const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kFrontName = QStringLiteral("platform::controls::AtSpiBridgeFront");

class BridgeFront : public QDBusVirtualObject {
public:
    explicit BridgeFront(QDBusVirtualObject* bridge)
        : QDBusVirtualObject(bridge)
        , mBridge(bridge) {
        setObjectName(kFrontName);
    }

    QString introspect(const QString& path) const override {
        return mBridge ? mBridge->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() == QDBusMessage::MethodCallMessage &&
            message.interface() == QLatin1String("org.a11y.atspi.Accessible") &&
            message.member() == QLatin1String("GetAttributes")) {
            // An empty map means there is no value text to tell; the call then falls through to
            // the bridge like any other.
            const QMap<QString, QString> attributes = valueTextAttributes(message.path());
            if (!attributes.isEmpty())
                return connection.send(message.createReply(QVariant::fromValue(attributes)));
        }
        return mBridge && mBridge->handleMessage(message, connection);
    }

private:
    // Turns null when the bridge is destroyed, after which calls are reported as not handled.
    QPointer<QDBusVirtualObject> mBridge;
};

// The bridge registers its objects only once the accessibility bus is reached, after it turns active.
void putInFrontOfBridge() {
    QDBusConnection bus(kBridgeConnection);
    if (!bus.isConnected())
        return;
    QObject* registered = bus.objectRegisteredAt(kAccessiblePath);
    auto* bridge = qobject_cast<QDBusVirtualObject*>(registered);
    // Accessibility can turn active more than once; without the name check each time would stack
    // another front on the last. BridgeFront has no Q_OBJECT, so the cast alone cannot tell it
    // from the bridge.
    if (!bridge || registered->objectName() == kFrontName)
        return;
    auto* front = new BridgeFront(bridge);
    // The path must be free first, because registering on an occupied one fails.
    bus.unregisterObject(kAccessiblePath, QDBusConnection::UnregisterTree);
    if (!bus.registerVirtualObject(kAccessiblePath, front, QDBusConnection::SubPath)) {
        delete front;
        // The front could not be registered, so the bridge gets its path back and keeps answering.
        bus.registerVirtualObject(kAccessiblePath, bridge, QDBusConnection::SubPath);
    }
}

class ActivationWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active)
            QMetaObject::invokeMethod(qApp, &putInFrontOfBridge, Qt::QueuedConnection);
    }
};

} // namespace

QString accessibleObjectPath(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible)
        return {};
    return kAccessiblePath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(accessible));
}

QMap<QString, QString> valueTextAttributes(const QString& objectPath) {
    const QString prefix = kAccessiblePath + QLatin1Char('/');
    if (!objectPath.startsWith(prefix))
        return {};
    bool isNumber = false;
    // A path whose last part is no number, such as one ending in "/root", gets no attributes.
    const QAccessible::Id id = objectPath.mid(prefix.size()).toUInt(&isNumber);
    QAccessibleInterface* accessible = isNumber ? QAccessible::accessibleInterface(id) : nullptr;
    if (!accessible || !accessible->isValid() || !accessible->valueInterface())
        return {};
    const QString text = accessible->text(QAccessible::Value);
    if (text.isEmpty())
        return {};
    return {{QStringLiteral("valuetext"), text}};
}

void sendDescriptionChange(QWidget* widget) {
    if (!QAccessible::isActive())
        return;
    QDBusConnection bus(kBridgeConnection);
    if (!bus.isConnected())
        return;
    const QString path = accessibleObjectPath(widget);
    if (path.isEmpty())
        return;
    QDBusMessage change = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    // The QDBusVariant wrapper makes the text travel as a D-Bus variant instead of a plain string.
    change << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(widget->accessibleDescription())) << QVariantMap();
    bus.send(change);
}

void installAtSpiBridgeFront() {
    static const bool installed = [] {
        // Qt can marshal this map type into a reply only after it is registered.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        static ActivationWatch watch;
        QAccessible::installActivationObserver(&watch);
        // The observer hears only later changes, so an accessibility that is already active needs
        // its own call.
        if (QAccessible::isActive())
            QMetaObject::invokeMethod(qApp, &putInFrontOfBridge, Qt::QueuedConnection);
        return true;
    }();
    (void)installed;
}

} // namespace platform::controls
