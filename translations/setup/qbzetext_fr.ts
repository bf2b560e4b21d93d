<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>NamePrompt</name>
    <message>
        <source>Enter a name for the data source.</source>
        <translation>Saisissez un nom pour la source de données.</translation>
    </message>
    <message>
        <source>This name takes %1 bytes; the ODBC installer takes at most %2 (a letter such as ä takes two).</source>
        <translation>Ce nom occupe %1 octets&#x202f;; l’installateur ODBC en accepte au plus %2 (une lettre comme ä en occupe deux).</translation>
    </message>
    <message>
        <source>The ODBC installer takes no name with any of []{}(),;?*=!@\ in it.</source>
        <translation>L’installateur ODBC n’accepte aucun nom contenant l’un des caractères []{}(),;?*=!@\.</translation>
    </message>
    <message>
        <source>The ODBC installers keep this name for a section of their own.</source>
        <translation>Les installateurs ODBC réservent ce nom à une section qui leur est propre.</translation>
    </message>
    <message>
        <source>A name cannot begin or end with a blank: odbc.ini would drop it.</source>
        <translation>Un nom ne peut ni commencer ni finir par une espace&#xa0;: odbc.ini la supprimerait.</translation>
    </message>
    <message>
        <source>A name cannot hold a line break.</source>
        <translation>Un nom ne peut pas contenir de saut de ligne.</translation>
    </message>
    <message>
        <source>A data source of this name exists already.</source>
        <translation>Une source de données portant ce nom existe déjà.</translation>
    </message>
    <message>
        <source>New Quillbay ZET Data Source</source>
        <translation>Nouvelle source de données Quillbay ZET</translation>
    </message>
    <message>
        <source>Data Source Name:</source>
        <translation>Nom de la source de données&#xa0;:</translation>
    </message>
    <message>
        <source>The name programs connect to this data source by</source>
        <translation>Le nom sous lequel les programmes se connectent à cette source de données</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
