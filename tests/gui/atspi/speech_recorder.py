# A stand-in for speech-dispatcher for the scripts: it answers enough of
# the daemon's line protocol for the speech library and writes every text
# it is asked to say, one line each, to a log.
#   speech_recorder.py SOCKET LOG
import os
import socket
import sys
import threading

path, log_path = sys.argv[1], sys.argv[2]
log = open(log_path, "a", buffering=1, encoding="utf-8")
lock = threading.Lock()
said = 0


def answer(client, text):
    client.sendall(text.encode())


def talk(client):
    global said
    pending, text = b"", None
    while True:
        chunk = client.recv(4096)
        if not chunk:
            return
        pending += chunk
        while b"\r\n" in pending:
            raw, pending = pending.split(b"\r\n", 1)
            line = raw.decode("utf-8", "replace")
            if text is not None:
                if line == ".":
                    with lock:
                        said += 1
                        log.write(text.replace("\n", " ") + "\n")
                        number = said
                    text = None
                    answer(client, "225-%d\r\n225 OK MESSAGE QUEUED\r\n" % number)
                else:
                    text += ("\n" if text else "") + (line[1:] if line.startswith("..") else line)
            elif line.upper() == "SPEAK":
                text = ""
                answer(client, "230 OK RECEIVING DATA\r\n")
            elif line.upper() == "QUIT":
                answer(client, "231 HAPPY HACKING\r\n")
                return
            else:
                answer(client, "200 OK\r\n")


if os.path.exists(path):
    os.unlink(path)
server = socket.socket(socket.AF_UNIX)
server.bind(path)
server.listen(8)
while True:
    connection, _ = server.accept()
    threading.Thread(target=talk, args=(connection,), daemon=True).start()
