#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: a thread accepts connections one at a time, reads
// the request head and answers with what the test's handler returns for the path: a status and
// a body, an endless body, or nothing at all (a stalled server that keeps the connection open
// until it is stopped).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace TestNet {

struct Reply {
    int status = 200;
    std::string body;
    bool stall = false;           // accept, read the request, then send nothing until the client leaves
    bool endless = false;         // a chunked body that never ends
    std::string location = {};    // sent as a Location header (with a 3xx status: a redirect)
    int trickleMilliseconds = 0;  // the body sent a byte at a time, this far apart
};

class LocalHttpServer {
public:
    using Handler = std::function<Reply(const std::string& path)>;

    explicit LocalHttpServer(Handler handler) : handler(std::move(handler)) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener < 0)
            throw std::runtime_error("test server: no socket");
        const int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 8) != 0)
            throw std::runtime_error("test server: cannot listen on 127.0.0.1");
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop = true;
        worker.join();
        ::close(listener);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int Requests() const { return requests.load(); }

private:
    bool Wait(int fd, short events) const {
        while (!stop) {
            pollfd p{fd, events, 0};
            if (::poll(&p, 1, 20) > 0)
                return true;
        }
        return false;
    }
    bool Send(int fd, const std::string& text) const {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    void Serve() {
        while (Wait(listener, POLLIN)) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                continue;
            Answer(client);
            ::close(client);
        }
    }

    void Answer(int client) {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos && Wait(client, POLLIN)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            head.append(buffer, static_cast<size_t>(n));
        }
        ++requests;
        const size_t start = head.find(' ') + 1;
        const Reply reply = handler(head.substr(start, head.find(' ', start) - start));
        if (reply.stall) {
            // Silent until the client gives up and closes (or the server stops).
            while (Wait(client, POLLIN)) {
                char c;
                if (::recv(client, &c, 1, 0) <= 0)
                    return;
            }
            return;
        }
        if (reply.endless) {
            (void)Send(
                client,
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
            const std::string chunk = "400\r\n" + std::string(0x400, ' ') + "\r\n";
            while (!stop && Wait(client, POLLOUT) && Send(client, chunk)) {
            }
            return;
        }
        const std::string location = reply.location.empty() ? "" : "Location: " + reply.location + "\r\n";
        const std::string status = "HTTP/1.1 " + std::to_string(reply.status) +
                                   " X\r\nContent-Type: application/json\r\n" + location +
                                   "Content-Length: " + std::to_string(reply.body.size()) +
                                   "\r\nConnection: close\r\n\r\n";
        if (reply.trickleMilliseconds <= 0) {
            (void)Send(client, status + reply.body);
            return;
        }
        if (!Send(client, status))
            return;
        for (char c : reply.body) {
            for (int waited = 0; waited < reply.trickleMilliseconds && !stop; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (stop || !Send(client, std::string(1, c)))
                return;
        }
    }

    Handler handler;
    int listener = -1;
    uint16_t port = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    std::thread worker;
};

}  // namespace TestNet
