#!/usr/bin/python3
"""The superqt side of the comparison: QRangeSlider in the protocol of measure.py."""
from qtpy.QtCore import QPoint, Qt, QTimer
from qtpy.QtWidgets import QApplication, QFormLayout, QLineEdit, QWidget
from superqt import QRangeSlider


def fact(key, value):
    print("fact", key, value, flush=True)


def values(slider):
    lower, upper = slider.value()
    return f"{lower}..{upper}"


def print_facts():
    fresh = QRangeSlider(Qt.Orientation.Horizontal)
    fact("default", f"{fresh.minimum()}..{fresh.maximum()} {values(fresh)}")
    wide = QRangeSlider(Qt.Orientation.Horizontal)
    wide.setRange(0, 100000)
    wide.setValue((0, 100000))
    fact("range100000", values(wide))
    years = QRangeSlider(Qt.Orientation.Horizontal)
    years.setRange(1980, 2005)
    years.setValue((1985, 2000))
    fact("years", values(years))
    kept = QRangeSlider(Qt.Orientation.Horizontal)
    kept.setRange(0, 50)
    kept.setValue((10, 20))
    kept.setRange(0, 100)
    fact("setRangeKeeps", values(kept))
    clamped = QRangeSlider(Qt.Orientation.Horizontal)
    clamped.setValue((10, 20))
    sent = []
    clamped.valueChanged.connect(lambda v: sent.append(v))
    clamped.setRange(15, 18)
    fact("clampSignals", f"{values(clamped)} {len(sent)}")
    hint = fresh.sizeHint()
    fact("sizeHint", f"{hint.width()}x{hint.height()}")


def centre(widget, rect):
    at = widget.mapToGlobal(rect.center())
    return f"{at.x()} {at.y()}"


def main():
    app = QApplication([])
    print_facts()
    window = QWidget()
    form = QFormLayout(window)
    before = QLineEdit()
    slider = QRangeSlider(Qt.Orientation.Horizontal)
    form.addRow("Before", before)
    form.addRow("Price", slider)
    form.addRow("After", QLineEdit())
    slider.setValue((20, 70))
    slider.valueChanged.connect(lambda v: print("values", int(v[0]), int(v[1]), flush=True))
    window.resize(400, window.sizeHint().height())
    window.show()

    def report():
        print("before", centre(before, before.rect()), flush=True)
        top_left = slider.mapToGlobal(QPoint(0, 0))
        print("geometry", top_left.x(), top_left.y(), slider.width(), slider.height(), flush=True)
        # The handles' rectangles are superqt's own (a private method): the probe needs their centres.
        print("lower", centre(slider, slider._handleRect(0)), flush=True)
        print("upper", centre(slider, slider._handleRect(1)), flush=True)
        print("ready", flush=True)

    QTimer.singleShot(300, report)
    app.exec()


main()
