// The precompiled header of the test programs of the app's widgets:
// qt_core_tests.h and the Qt Widgets classes most tests use (see tests.h for
// what belongs here).
#pragma once

#include "qt_core_tests.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
