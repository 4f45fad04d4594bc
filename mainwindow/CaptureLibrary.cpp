#include "CaptureLibrary.h"

#include "Prompter.h"

#include "VbError.h"

#include "Corvane.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>

#include <X11/Xlib.h>

namespace {

constexpr long CannotFindEntryPoint = 453;

// The library tells of its failures on whichever thread met them, also while the program ends and no
// window can be shown any more; boxes are shown on the window thread.
void ShowLibraryError(const char* text)
{
    const QString message = QString::fromLocal8Bit(text);
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        qWarning("%s", text);
    else if (QThread::currentThread() == application->thread())
        MsgBox(message, Msg::Exclamation);
    else
        QMetaObject::invokeMethod(application, [message] { MsgBox(message, Msg::Exclamation); }, Qt::QueuedConnection);
}

// The X display the program's windows are on, by the name Qt opened it by (its "-display" argument, else
// DISPLAY); empty where they are on none. Another platform may hold an X display of its own (the offscreen
// one does for OpenGL), on which its windows are not.
QByteArray HostDisplay()
{
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = application && QGuiApplication::platformName() == QLatin1String("xcb")
                          ? application->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    return display ? QByteArray(XDisplayString(display)) : QByteArray();
}

} // namespace

CaptureLibrary::CaptureLibrary(QString name) : m_name(std::move(name)) {}

CaptureLibrary& CaptureLibrary::Default()
{
    static CaptureLibrary library;
    return library;
}

QString CaptureLibrary::RealPath(const QString& path)
{
    return QDir::current().absoluteFilePath(QDir::cleanPath(QString(path).replace('\\', '/')));
}

void CaptureLibrary::load()
{
    if (m_loaded)
        return;
    // The program's own folder first, where the library is delivered beside it; then wherever the
    // system's loader looks.
    const bool bare = QFileInfo(m_name).isRelative();
    m_library.setFileName(bare ? QCoreApplication::applicationDirPath() + "/" + m_name : m_name);
    if (!m_library.load()) {
        m_library.setFileName(m_name);
        if (!m_library.load())
            throw VbError(VbErrors::FileNotFound, "Pallowin",
                          "File not found: " + m_name + " (" + m_library.errorString() + ")");
    }
    resolve<decltype(&::fnSetErrorSink)>("fnSetErrorSink")(ShowLibraryError);
    // The library draws the previews on the display it is told, whatever DISPLAY names.
    if (const QByteArray display = HostDisplay(); !display.isEmpty())
        resolve<decltype(&::fnSetDisplay)>("fnSetDisplay")(display.constData());
    m_loaded = true;
}

template <class Function>
Function CaptureLibrary::resolve(const char* name)
{
    const auto function = reinterpret_cast<Function>(m_library.resolve(name));
    if (!function)
        throw VbError(CannotFindEntryPoint, "Pallowin",
                      "Can't find DLL entry point " + QString::fromLatin1(name) + " in " + m_name);
    return function;
}

template <class Function>
Function CaptureLibrary::bind(Function& cache, const char* name)
{
    if (!cache) {
        load();
        cache = resolve<Function>(name);
    }
    return cache;
}

int CaptureLibrary::GetDevicesNum() { return bind(m_getDevicesNum, "fnGetDevicesNum")(); }

int CaptureLibrary::SetWMProfile(int device, const QString& path)
{
    auto function = bind(m_setWMProfile, "fnSetWMProfile");
    return function(device, RealPath(path).toLocal8Bit().constData());
}

int CaptureLibrary::SetVideoName(int device, const QString& path)
{
    auto function = bind(m_setVideoName, "fnSetVideoName");
    const QString file = RealPath(path);
    QDir().mkpath(QFileInfo(file).path());
    return function(device, file.toLocal8Bit().constData());
}

int CaptureLibrary::DoStartVideoCapture(int device, const QWidget& window)
{
    auto function = bind(m_doStartVideoCapture, "fnDoStartVideoCapture");
    // The library draws on X alone; a handle of another window system would name some X window.
    return function(device, HostDisplay().isEmpty() ? 0 : static_cast<std::uintptr_t>(window.winId()));
}

int CaptureLibrary::DoStopVideoCapture(int device) { return bind(m_doStopVideoCapture, "fnDoStopVideoCapture")(device); }

QString CaptureLibrary::GetVideoName(int device)
{
    auto function = bind(m_getVideoName, "fnGetVideoName");
    QByteArray name(function(device, nullptr, 0) + 1, '\0');
    function(device, name.data(), static_cast<int>(name.size()));
    return QString::fromLocal8Bit(name.constData());
}
