<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>NamePrompt</name>
    <message>
        <source>Enter a name for the data source.</source>
        <translation>Geben Sie einen Namen für die Datenquelle ein.</translation>
    </message>
    <message>
        <source>This name takes %1 bytes; the ODBC installer takes at most %2 (a letter such as ä takes two).</source>
        <translation>Dieser Name belegt %1 Bytes; der ODBC-Installer nimmt höchstens %2 an (ein Buchstabe wie ä belegt zwei).</translation>
    </message>
    <message>
        <source>The ODBC installer takes no name with any of []{}(),;?*=!@\ in it.</source>
        <translation>Der ODBC-Installer nimmt keinen Namen an, der eines der Zeichen []{}(),;?*=!@\ enthält.</translation>
    </message>
    <message>
        <source>The ODBC installers keep this name for a section of their own.</source>
        <translation>Diesen Namen reservieren die ODBC-Installer für einen eigenen Abschnitt.</translation>
    </message>
    <message>
        <source>A name cannot begin or end with a blank: odbc.ini would drop it.</source>
        <translation>Der Name darf nicht mit einem Leerzeichen beginnen oder enden, da odbc.ini es entfernen würde.</translation>
    </message>
    <message>
        <source>A name cannot hold a line break.</source>
        <translation>Der Name darf keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>A data source of this name exists already.</source>
        <translation>Eine Datenquelle mit diesem Namen ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>New Quillbay ZET Data Source</source>
        <translation>Neue Quillbay-ZET-Datenquelle</translation>
    </message>
    <message>
        <source>Data Source Name:</source>
        <translation>Datenquellenname:</translation>
    </message>
    <message>
        <source>The name programs connect to this data source by</source>
        <translation>Der Name, unter dem Programme sich mit dieser Datenquelle verbinden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
