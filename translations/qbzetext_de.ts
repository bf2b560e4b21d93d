<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BorderField</name>
    <message>
        <source>The stored value is longer than this field shows. It is saved unchanged unless you edit it.</source>
        <translation>Der gespeicherte Wert ist länger, als dieses Feld zeigt. Er wird unverändert gespeichert, solange Sie ihn nicht bearbeiten.</translation>
    </message>
</context>
<context>
    <name>Setup</name>
    <message>
        <source>Sort Working Path:</source>
        <translation>Sortier-Arbeitspfad:</translation>
    </message>
    <message>
        <source>Where to store sort working files</source>
        <translation>Speicherort der Arbeitsdateien für das Sortieren</translation>
    </message>
    <message>
        <source>RS Working Path:</source>
        <translation>Ergebnismengen-Arbeitspfad:</translation>
    </message>
    <message>
        <source>Where to store result set working files</source>
        <translation>Speicherort der Arbeitsdateien für Ergebnismengen</translation>
    </message>
    <message>
        <source>Memo Working Path:</source>
        <translation>Memo-Arbeitspfad:</translation>
    </message>
    <message>
        <source>Where to memo column working files</source>
        <translation>Speicherort der Arbeitsdateien für Memo-Spalten</translation>
    </message>
    <message>
        <source>Sort RAM Buffer:</source>
        <translation>Sortierpuffer (RAM):</translation>
    </message>
    <message>
        <source>Amount of RAM to allocate for sorting</source>
        <translation>Arbeitsspeicher, der für das Sortieren reserviert wird</translation>
    </message>
    <message>
        <source> Kb</source>
        <translation> KB</translation>
    </message>
    <message>
        <source>Result Set Cache:</source>
        <translation>Ergebnismengen-Cache:</translation>
    </message>
    <message>
        <source>Number of rows to cache in RAM</source>
        <translation>Anzahl der Zeilen, die im Arbeitsspeicher gehalten werden</translation>
    </message>
    <message>
        <source> Rows</source>
        <translation> Zeilen</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Quillbay Setup</source>
        <translation>Quillbay-Einrichtung</translation>
    </message>
    <message>
        <source>This program is part of Quillbay Tessara.</source>
        <translation>Dieses Programm ist Teil von Quillbay Tessara.</translation>
    </message>
    <message>
        <source>Copyright (C) Quillbay. All rights reserved.</source>
        <translation>Copyright (C) Quillbay. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Quillbay DSN Setup</source>
        <translation>Quillbay-DSN-Einrichtung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save changes and finish</source>
        <translation>Änderungen speichern und schließen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Exit without saving changes</source>
        <translation>Schließen, ohne die Änderungen zu speichern</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Search for a directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
    <message>
        <source>Browse for %1</source>
        <extracomment>Accessible name of a Browse button; %1 is its row&apos;s caption without the colon</extracomment>
        <translation>Verzeichnis für %1 auswählen</translation>
    </message>
    <message>
        <source>Schema Path:</source>
        <translation>Schemapfad:</translation>
    </message>
    <message>
        <source>Location to save table metadata</source>
        <translation>Speicherort der Tabellenmetadaten</translation>
    </message>
    <message>
        <source>Data Path:</source>
        <translation>Datenpfad:</translation>
    </message>
    <message>
        <source>Location to save table data</source>
        <translation>Speicherort der Tabellendaten</translation>
    </message>
    <message>
        <source>Quillbay ZET</source>
        <extracomment>The product&apos;s name</extracomment>
        <translation>Quillbay ZET</translation>
    </message>
    <message>
        <source>Show information about this program</source>
        <translation>Informationen über dieses Programm anzeigen</translation>
    </message>
</context>
</TS>
