// A tiny HTTP server on 127.0.0.1 for the tests: one thread, canned documents by path, and a switch that
// holds every request unanswered (a silent server).
#pragma once

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zentu::loopback {

// Winsock for the life of the object.
class WinsockSession {
public:
    // WSAStartup returns 0 on success, and only then does the destructor owe a WSACleanup.
    WinsockSession() { ok_ = ::WSAStartup(MAKEWORD(2, 2), &data_) == 0; }
    ~WinsockSession() {
        if (ok_) ::WSACleanup();
    }
    // A copy would call WSACleanup a second time for a single WSAStartup.
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    bool ok() const { return ok_; }

private:
    WSADATA data_{};
    bool ok_ = false;
};

// Sole owner of one SOCKET; INVALID_SOCKET stands for "owns nothing". It can be moved but not
// copied, so each handle is closed by one object.
class Socket {
public:
    Socket() = default;
    explicit Socket(SOCKET s) : s_(s) {}
    ~Socket() { reset(); }
    Socket(Socket&& other) noexcept : s_(other.s_) { other.s_ = INVALID_SOCKET; }
    Socket& operator=(Socket&& other) noexcept {
        // Without this test a self-move would close the socket in reset() and leave the object
        // empty.
        if (this != &other) {
            reset();
            s_ = other.s_;
            other.s_ = INVALID_SOCKET;
        }
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET get() const { return s_; }
    explicit operator bool() const { return s_ != INVALID_SOCKET; }
    void reset() {
        if (s_ != INVALID_SOCKET) ::closesocket(s_);
        s_ = INVALID_SOCKET;
    }

private:
    SOCKET s_ = INVALID_SOCKET;
};

// Listens on a port the system picks; 0 when it could not.
inline Socket ListenOnLoopback(int& port) {
    // Cleared first, so that each failing return below leaves the caller with 0.
    port = 0;
    Socket listener(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!listener) return listener;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below overwrites the address with the one really
    // bound, whose port is in network byte order.
    address.sin_port = 0;
    if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 8) != 0) {
        return Socket();
    }
    int length = sizeof address;
    if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return Socket();
    port = ntohs(address.sin_port);
    return listener;
}

// A port on 127.0.0.1 that nothing listens on any more (a stopped server).
inline int ClosedLoopbackPort() {
    // Winsock must already be started by the caller. The port is merely free, not reserved, so
    // another program could take it later; 0 means no listener could be made.
    int port = 0;
    ListenOnLoopback(port);  // closed again at once
    return port;
}

// One thread owns the accepted connections and answers them one after another. The test's thread
// talks to it through the atomics and through documents_, which mutex_ guards.
class HttpServer {
public:
    HttpServer() {
        listener_ = ListenOnLoopback(port_);
        if (listener_) thread_ = std::thread([this] { Run(); });
    }
    // The loop sees stop_ after at most one 50 ms wait once it is back at select. The join must
    // come before the members go, because Run uses the listener and the documents.
    ~HttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool Listening() const { return static_cast<bool>(listener_); }
    int Port() const { return port_; }
    std::wstring Url(const std::string& path) const {
        return L"http://127.0.0.1:" + std::to_wstring(port_) + std::wstring(path.begin(), path.end());
    }
    // May be called while the server runs; a second call for the same path replaces the document.
    // The path is matched exactly as the request line has it, query included.
    void Serve(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        documents_[path] = Document{std::move(body), status};
    }
    // While holding, requests are read and left unanswered; ending the hold closes them unanswered.
    void Hold(bool hold) { hold_ = hold; }
    // Counts held requests and unknown paths too. The count rises before the answer is sent, so a
    // client that has its reply is already counted.
    int RequestCount() const { return requests_.load(); }

private:
    struct Document {
        std::string body;
        int status = 200;
    };

    void Run() {
        std::vector<Socket> held;
        while (!stop_) {
            if (!hold_) held.clear();
            // select overwrites the set, so it is filled anew on each turn.
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listener_.get(), &readable);
            // 50,000 microseconds, or 50 ms: the limit on how long an idle loop takes to notice
            // stop_ or the end of a hold.
            timeval wait{0, 50 * 1000};
            if (::select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
            Socket client(::accept(listener_.get(), nullptr, nullptr));
            if (!client) continue;
            const std::string path = ReadRequestPath(client);
            ++requests_;
            if (hold_) {
                held.push_back(std::move(client));
                continue;
            }
            Answer(client, path);
        }
    }

    // The path of the request line; reads up to the end of the headers.
    static std::string ReadRequestPath(const Socket& client) {
        std::string request;
        char buffer[1024];
        // Headers may arrive in several pieces. The size limit ends a request whose headers don't
        // finish; a body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            const int got = ::recv(client.get(), buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<size_t>(got));
        }
        // "GET /a.txt HTTP/1.1" has spaces at 3 and 10, so 6 characters from index 4 are taken:
        // "/a.txt". With fewer than two spaces the path is empty.
        const size_t start = request.find(' ');
        const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        return end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
    }

    void Answer(const Socket& client, const std::string& path) {
        Document document{"", 404};
        {
            std::lock_guard lock(mutex_);
            // Copied under the lock, so that a slow client does not block Serve during the send.
            if (auto it = documents_.find(path); it != documents_.end()) document = it->second;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(document.status) +
                            (document.status == 200 ? " OK" : " Error") +
                            "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(document.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + document.body;
        // send may take just part of the data, so it goes on from what was accepted until all is
        // sent or the connection fails.
        for (size_t sent = 0; sent < reply.size();) {
            const int wrote = ::send(client.get(), reply.data() + sent, static_cast<int>(reply.size() - sent), 0);
            if (wrote <= 0) break;
            sent += static_cast<size_t>(wrote);
        }
        ::shutdown(client.get(), SD_SEND);
    }

    // Declared first and so destroyed last: the listener must be closed before WSACleanup runs.
    WinsockSession winsock_;
    Socket listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hold_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Document> documents_;
    std::thread thread_;
};

}  // namespace zentu::loopback
