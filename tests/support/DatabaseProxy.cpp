/*
 * Relays bytes between local clients and the private server on one poll loop, run on its own
 * thread. The constructor listens on a loopback port the kernel picks, opens a wake pipe and
 * starts run(); the destructor writes to that pipe so the loop ends, then joins the thread.
 * LoseNext and HoldNext arm shared state: atomics, and a mutex-guarded statement start. run()
 * reads that state for each piece a client sends, to drop a COMMIT, drop its reply or hold a
 * statement back. Each Link pairs an accepted client socket with its own server socket.
 */
#include "DatabaseProxy.h"
#include "PrivateDatabase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Port 0 lets the kernel choose one, which the constructor reads back with getsockname.
sockaddr_in local(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Loops because write may take only part of the bytes. It returns false on an error or a zero-byte
// write, and callers then cut the link.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A COMMIT travels alone, so the piece that carries it ends with the query command byte and the
// statement.
bool isCommit(const char* data, size_t size)
{
    // The literal is split in two because "\x03COMMIT" would read the C as a further hex digit of
    // the escape.
    static const std::string command("\x03" "COMMIT");
    // Only the tail of the piece is compared, so a piece shorter than seven bytes never counts as
    // a COMMIT.
    return size >= command.size() && std::equal(command.begin(), command.end(), data + size - command.size());
}

// A statement starts a packet of its own: the packet's length and number, the query command byte and
// the statement.
bool startsStatement(const char* data, size_t size, const std::string& start)
{
    // An empty start never matches, so nothing is held until HoldNext arms one. Byte 4 follows the
    // three length bytes and the sequence number.
    return !start.empty() && size >= 5 + start.size() && data[4] == '\x03' &&
           std::equal(start.begin(), start.end(), data + 5);
}

struct Link {
    int client;
    int server;
    // Set once an armed COMMIT has gone to the server, so the server's next reply is thrown away
    // and the link is lost.
    bool dropReply = false;
    // Once set, everything more the client sends is read and discarded.
    bool held = false;
};

} // namespace

DatabaseProxy::DatabaseProxy()
{
    m_serverPort = PrivateDatabase::Port();
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = local(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(m_wake) != 0)
        throw std::runtime_error("the database proxy cannot listen");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

DatabaseProxy::~DatabaseProxy()
{
    (void)::write(m_wake[1], "x", 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

QString DatabaseProxy::ConnectionString() const
{
    return PrivateDatabase::ConnectionString(m_port);
}

void DatabaseProxy::LoseNext(Loss loss, bool thenRefuse)
{
    m_refuseAfter = thenRefuse;
    m_loss = loss;
}

void DatabaseProxy::HoldNext(const QString& start)
{
    const std::lock_guard lock(m_holdMutex);
    m_holdStart = start.toStdString();
    m_holding = false;
}

size_t DatabaseProxy::holdAt(const char* data, size_t size)
{
    const std::lock_guard lock(m_holdMutex);
    // Steps packet by packet: a 3-byte little-endian length plus the 4-byte header. Length bytes
    // 0x0b 0x00 0x00 move at forward by 15.
    for (size_t at = 0; at + 4 <= size;
         at += 4 + (static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8 |
                    static_cast<unsigned char>(data[at + 2]) << 16)) {
        if (startsStatement(data + at, size - at, m_holdStart)) {
            m_holdStart.clear();
            m_holding = true;
            // Bytes before at still go to the server; the caller drops the rest.
            return at;
        }
    }
    return size;
}

void DatabaseProxy::run()
{
    std::vector<Link> links;
    auto cut = [&](size_t i) {
        ::close(links[i].client);
        ::close(links[i].server);
        links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
    };
    // The station must find the server gone as soon as it notices the broken connection.
    auto lose = [&](size_t i) {
        if (m_refuseAfter)
            m_refusing = true;
        cut(i);
    };
    char buffer[65536];
    for (;;) {
        // The layout is index 0 the wake pipe, 1 the listener, then 2+2i and 3+2i for link i's
        // client and server.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const Link& link : links) {
            fds.push_back({link.client, POLLIN, 0});
            fds.push_back({link.server, POLLIN, 0});
        }
        // A failed poll, such as one interrupted by a signal, simply polls again.
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents)
            break;
        // Links are looked at from the last, so that cutting one leaves the others' places.
        for (size_t i = links.size(); i-- > 0;) {
            const pollfd& client = fds[2 + 2 * i];
            const pollfd& server = fds[3 + 2 * i];
            Link& link = links[i];
            if (server.revents) {
                const ssize_t n = ::read(link.server, buffer, sizeof buffer);
                if (n <= 0) {
                    cut(i);
                    continue;
                }
                if (link.dropReply) {
                    lose(i);
                    continue;
                }
                if (!writeAll(link.client, buffer, static_cast<size_t>(n))) {
                    cut(i);
                    continue;
                }
            }
            if (client.revents) {
                const ssize_t n = ::read(link.client, buffer, sizeof buffer);
                if (n <= 0) {
                    cut(i);
                    continue;
                }
                if (link.held)
                    continue;
                if (const size_t held = holdAt(buffer, static_cast<size_t>(n)); held < static_cast<size_t>(n)) {
                    link.held = true;
                    if (!writeAll(link.server, buffer, held))
                        cut(i);
                    continue;
                }
                Loss loss = Loss::None;
                if (isCommit(buffer, static_cast<size_t>(n)))
                    loss = m_loss.exchange(Loss::None);
                if (loss == Loss::Commit) {
                    lose(i);
                    continue;
                }
                // For CommitReply the COMMIT still reaches the server; only its answer is lost.
                link.dropReply = loss == Loss::CommitReply;
                if (!writeAll(link.server, buffer, static_cast<size_t>(n)))
                    cut(i);
            }
        }
        // New links are accepted after the pass over old ones, so appending cannot shift the
        // indices used above.
        if (fds[1].revents) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in address = local(m_serverPort);
            // When refusing, the client is accepted and closed at once, so it sees the connection
            // end.
            if (m_refusing || server < 0 ||
                ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(client);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            links.push_back({client, server});
        }
    }
    // Links still open when the loop ends are closed from the last one.
    while (!links.empty())
        cut(links.size() - 1);
}
