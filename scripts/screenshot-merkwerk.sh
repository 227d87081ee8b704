#!/usr/bin/env bash
# Takes screenshots of merkwerk under Xvfb with a few sample folders, sites and
# contacts, once in English and once in German: OUT/merkwerk-en.png, merkwerk-de.png
# (the whole screen, so the window's place shows), and OUT/merkwerk-long.png with a
# folder of long names opened by the keyboard.
# Usage: scripts/screenshot-merkwerk.sh [OUT]   (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh xvfb xauth xdotool imagemagick
out=$(realpath -m "${1:-screenshots}")
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export MERKWERK_DB_PASSWORD=screenshot

shoot() { # language part view file [keys]
    printf '[Options]\r\nLanguage=%s\r\nActivePart=%s\r\n\r\n[ListView]\r\nView=%s\r\nFullRowSelect=-1\r\n' \
        "$1" "$2" "$3" > "$data/Merkwerk.Ini"
    xvfb-run -a -s "-screen 0 1024x700x24" bash -c "
        build/bin/merkwerk --data-dir '$data' & pid=\$!
        sleep 3; for k in ${5:-}; do xdotool key \$k; sleep 0.5; done
        import -window root '$out/$4'; kill \$pid" 2>/dev/null
}

# The first start makes the database; then the samples go in.
xvfb-run -a bash -c "build/bin/merkwerk --data-dir '$data' & pid=\$!; sleep 3; kill \$pid" 2>/dev/null
sqlcipher "$data/Data.DB" >/dev/null <<SQL
PRAGMA key='screenshot';
INSERT INTO Site_Folders ("Index", Parent, Name, Password) VALUES
  (1,0,'Nachrichten',NULL),(2,0,'Reisen',NULL),(3,1,'Wetter',NULL),(4,0,'Privat','geheim'),
  (5,0,'Ein Ordner mit einem ausgesprochen langen Namen, der in keine Beschriftung passt',NULL);
INSERT INTO Sites (Folder, Name, URL, Owner, Password) VALUES
  (0,'Suchmaschine','https://search.example/','Example Inc.',NULL),
  (1,'Tageszeitung','https://zeitung.example/','Verlag',NULL),
  (2,'Bahn','https://bahn.example/','Bahn AG',NULL),
  (0,'Übersetzer','https://translate.example/','Lingua',NULL),
  (0,'Bank','https://bank.example/','Sparkasse','pin'),
  (5,'Eine Seite mit einem ebenfalls sehr, sehr langen Namen zum Ausprobieren','https://long.example/','',NULL),
  (5,'Kurz','https://short.example/','',NULL);
INSERT INTO Email_Folders ("Index", Parent, Name) VALUES (1,0,'Familie'),(2,0,'Arbeit');
INSERT INTO Emails (Folder, Name, Email, Company, Birthday, Telephone) VALUES
  (0,'Anna Becker','anna@example.org','','12.03.1980','030 1234'),
  (1,'Oma Erna','erna@example.org','','01.05.1940',''),
  (0,'Jörg Schulz','j.schulz@example.com','Schulz GmbH','','089 9876');
SQL
shoot 1 1 0 merkwerk-en.png
shoot 2 2 3 merkwerk-de.png
shoot 1 1 1 merkwerk-long.png Down
echo "Screenshots in $out"
