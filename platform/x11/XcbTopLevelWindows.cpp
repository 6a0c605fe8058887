#include "platform/x11/XcbTopLevelWindows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace qk::platform {

namespace {

// Titles are read as the Windows program read them: into 80 bytes, at most 79 of them text.
constexpr int maxTitleBytes = 79;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Takes a request's error, so that it is not queued as an event for whoever reads the connection's
// events (Qt reports every queued error as a warning).
struct ErrorSink {
    xcb_generic_error_t* error = nullptr;
    ~ErrorSink() { std::free(error); }
    xcb_generic_error_t** operator&() { return &error; }
};

XcbReply<xcb_get_property_reply_t> property(xcb_connection_t* c, std::uint32_t window, std::uint32_t atom,
                                            std::uint32_t type, std::uint32_t longs)
{
    const auto cookie = xcb_get_property(c, 0, window, atom, type, 0, longs);
    ErrorSink error;
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error));
    if (reply && reply->type == XCB_ATOM_NONE)
        reply.reset();
    return reply;
}

QByteArray bytesOf(const xcb_get_property_reply_t& reply)
{
    return QByteArray(static_cast<const char*>(xcb_get_property_value(&reply)), xcb_get_property_value_length(&reply));
}

// Cuts at the first NUL and to the byte limit, never inside a UTF-8 sequence.
QByteArray cutTitle(QByteArray raw, bool utf8)
{
    if (const auto nul = raw.indexOf('\0'); nul >= 0)
        raw.truncate(nul);
    if (raw.size() > maxTitleBytes) {
        qsizetype cut = maxTitleBytes;
        while (utf8 && cut > 0 && (static_cast<unsigned char>(raw.at(cut)) & 0xC0) == 0x80)
            --cut;
        raw.truncate(cut);
    }
    return raw;
}

} // namespace

XcbTopLevelWindows::XcbTopLevelWindows(const QByteArray& display)
{
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &m_screen);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_ownsConnection = true;
    internAtoms();
}

XcbTopLevelWindows::XcbTopLevelWindows(xcb_connection_t* shared, int screen)
    : m_screen(screen)
{
    if (shared == nullptr || xcb_connection_has_error(shared))
        return;
    m_connection = shared;
    internAtoms();
}

void XcbTopLevelWindows::internAtoms()
{
    // All requests first, then the replies: one round trip instead of one per name.
    const char* const names[] = {"_NET_CLIENT_LIST", "_NET_WM_NAME",     "UTF8_STRING",      "_NET_WM_PID",
                                 "WM_PROTOCOLS",     "WM_DELETE_WINDOW", "_NET_CLOSE_WINDOW"};
    std::uint32_t* const ids[] = {&m_atoms.clientList,    &m_atoms.netWmName,   &m_atoms.utf8String,
                                  &m_atoms.netWmPid,      &m_atoms.wmProtocols, &m_atoms.wmDeleteWindow,
                                  &m_atoms.netCloseWindow};
    static_assert(std::size(names) == std::size(ids));
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        ErrorSink error;
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], &error));
        *ids[i] = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    }
}

XcbTopLevelWindows::~XcbTopLevelWindows()
{
    if (m_connection && m_ownsConnection)
        xcb_disconnect(m_connection);
}

std::uint32_t XcbTopLevelWindows::root() const
{
    auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < m_screen && it.rem > 0; ++i)
        xcb_screen_next(&it);
    return it.data->root;
}

QList<std::uint32_t> XcbTopLevelWindows::clientWindows() const
{
    QList<std::uint32_t> windows;
    // An EWMH window manager lists the managed client windows; without one the root's children are
    // the top-level windows themselves.
    if (const auto list = property(m_connection, root(), m_atoms.clientList, XCB_ATOM_WINDOW, 1 << 16)) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        const int count = xcb_get_property_value_length(list.get()) / 4;
        for (int i = 0; i < count; ++i)
            windows.append(ids[i]);
        return windows;
    }
    ErrorSink error;
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root()), &error));
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        windows.append(children[i]);
    return windows;
}

QString XcbTopLevelWindows::title(std::uint32_t window) const
{
    constexpr std::uint32_t longs = 64; // 256 bytes: more than the cut keeps
    if (const auto name = property(m_connection, window, m_atoms.netWmName, m_atoms.utf8String, longs))
        return QString::fromUtf8(cutTitle(bytesOf(*name), true));
    if (const auto name = property(m_connection, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, longs)) {
        // STRING is Latin-1 by the ICCCM; anything else (UTF8_STRING set by hand) is taken as UTF-8.
        const bool latin1 = name->type == XCB_ATOM_STRING;
        const QByteArray raw = cutTitle(bytesOf(*name), !latin1);
        return latin1 ? QString::fromLatin1(raw) : QString::fromUtf8(raw);
    }
    return {};
}

QList<TopLevelWindow> XcbTopLevelWindows::list()
{
    QList<TopLevelWindow> result;
    if (!m_connection)
        return result;
    const auto ownPid = static_cast<std::uint32_t>(::getpid());
    for (const std::uint32_t window : clientWindows()) {
        TopLevelWindow entry;
        entry.id = window;
        entry.title = title(window);
        if (const auto pid = property(m_connection, window, m_atoms.netWmPid, XCB_ATOM_CARDINAL, 1);
            pid && xcb_get_property_value_length(pid.get()) == 4)
            entry.ownProcess = *static_cast<const std::uint32_t*>(xcb_get_property_value(pid.get())) == ownPid;
        result.append(entry);
    }
    return result;
}

void XcbTopLevelWindows::postClose(std::uint64_t id)
{
    if (!m_connection)
        return;
    const auto window = static_cast<xcb_window_t>(id);

    bool takesDelete = false;
    if (const auto protocols = property(m_connection, window, m_atoms.wmProtocols, XCB_ATOM_ATOM, 64)) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(protocols.get()));
        for (int i = 0; i < xcb_get_property_value_length(protocols.get()) / 4; ++i)
            takesDelete = takesDelete || atoms[i] == m_atoms.wmDeleteWindow;
    }

    // WM_DELETE_WINDOW asks the program itself, which may refuse, as WM_CLOSE does on Windows.
    // Only a window that does not take it is left to the window manager's _NET_CLOSE_WINDOW.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    xcb_window_t destination = window;
    std::uint32_t mask = XCB_EVENT_MASK_NO_EVENT;
    event.window = window;
    if (takesDelete) {
        event.type = m_atoms.wmProtocols;
        event.data.data32[0] = m_atoms.wmDeleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
    } else {
        event.type = m_atoms.netCloseWindow;
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = 2; // source indication: a pager or other tool
        destination = root();
        mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    }
    xcb_send_event(m_connection, 0, destination, mask, reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

} // namespace qk::platform
