<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>BorderField</name>
    <message>
        <source>The stored value is longer than this field shows. It is saved unchanged unless you edit it.</source>
        <translation>La valeur enregistrée est plus longue que ce que ce champ affiche. Elle est enregistrée telle quelle tant que vous ne la modifiez pas.</translation>
    </message>
</context>
<context>
    <name>Setup</name>
    <message>
        <source>Sort Working Path:</source>
        <translation>Dossier de tri&#xa0;:</translation>
    </message>
    <message>
        <source>Where to store sort working files</source>
        <translation>Emplacement des fichiers de travail du tri</translation>
    </message>
    <message>
        <source>RS Working Path:</source>
        <translation>Dossier des jeux de résultats&#xa0;:</translation>
    </message>
    <message>
        <source>Where to store result set working files</source>
        <translation>Emplacement des fichiers de travail des jeux de résultats</translation>
    </message>
    <message>
        <source>Memo Working Path:</source>
        <translation>Dossier des mémos&#xa0;:</translation>
    </message>
    <message>
        <source>Where to memo column working files</source>
        <translation>Emplacement des fichiers de travail des colonnes mémo</translation>
    </message>
    <message>
        <source>Sort RAM Buffer:</source>
        <translation>Mémoire de tri&#xa0;:</translation>
    </message>
    <message>
        <source>Amount of RAM to allocate for sorting</source>
        <translation>Quantité de mémoire vive à allouer au tri</translation>
    </message>
    <message>
        <source> Kb</source>
        <translation> Ko</translation>
    </message>
    <message>
        <source>Result Set Cache:</source>
        <translation>Cache des jeux de résultats&#xa0;:</translation>
    </message>
    <message>
        <source>Number of rows to cache in RAM</source>
        <translation>Nombre de lignes à garder en mémoire vive</translation>
    </message>
    <message>
        <source> Rows</source>
        <translation> lignes</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Quillbay Setup</source>
        <translation>Configuration Quillbay</translation>
    </message>
    <message>
        <source>This program is part of Quillbay Tessara.</source>
        <translation>Ce programme fait partie de Quillbay Tessara.</translation>
    </message>
    <message>
        <source>Copyright (C) Quillbay. All rights reserved.</source>
        <translation>Copyright (C) Quillbay. Tous droits réservés.</translation>
    </message>
    <message>
        <source>Quillbay DSN Setup</source>
        <translation>Configuration du DSN Quillbay</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save changes and finish</source>
        <translation>Enregistrer les modifications et fermer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Exit without saving changes</source>
        <translation>Fermer sans enregistrer les modifications</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Search for a directory</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Browse for %1</source>
        <extracomment>Accessible name of a Browse button; %1 is its row&apos;s caption without the colon</extracomment>
        <translation>Parcourir&#xa0;: %1</translation>
    </message>
    <message>
        <source>Schema Path:</source>
        <translation>Dossier des schémas&#xa0;:</translation>
    </message>
    <message>
        <source>Location to save table metadata</source>
        <translation>Emplacement des métadonnées des tables</translation>
    </message>
    <message>
        <source>Data Path:</source>
        <translation>Dossier des données&#xa0;:</translation>
    </message>
    <message>
        <source>Location to save table data</source>
        <translation>Emplacement des données des tables</translation>
    </message>
    <message>
        <source>Quillbay ZET</source>
        <extracomment>The product&apos;s name</extracomment>
        <translation>Quillbay ZET</translation>
    </message>
    <message>
        <source>Show information about this program</source>
        <translation>Afficher les informations sur ce programme</translation>
    </message>
</context>
</TS>
